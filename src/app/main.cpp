/*
 * Hands the command-line arguments to runApplication and returns its result as the process's exit
 * status.
 */
#include "app/application.h"

int main(int argc, char** argv)
{
    return fern::runApplication(argc, argv);
}
