#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fern {

/// One entry of an open dialog's file type list.
struct FileFilter {
    std::string name; ///< e.g. "BMP"
    std::string mask; ///< e.g. "*.bmp"; several masks are parted by blanks
};

/// What the cover dialog and other file-open dialogs are asked to show.
struct OpenFileRequest {
    std::string title;
    std::vector<FileFilter> filters; ///< the first is chosen when the dialog opens
    std::string defaultExtension;
    std::string initialDirectory;
};

/// The message dialogs of the window system. Each is modal and returns the player's answer; while
/// one is open the event loop runs on, so timers and song ends may still reach the core.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    /// Information dialog with one OK button.
    virtual void information(const std::string& text) = 0;
    /// Confirmation with Yes and No; true only for Yes (No and closing the dialog are alike).
    virtual bool confirm(const std::string& text) = 0;
    /// Confirmation with OK and Cancel; true only for OK.
    virtual bool confirmOkCancel(const std::string& text) = 0;
    /// Plain message box with OK.
    virtual void message(const std::string& text) = 0;
    /// The application's standard error box: error icon, titled with the application's title;
    /// `details`, when there are any, wait behind the box's details button.
    virtual void error(const std::string& text, const std::string& details = {}) = 0;
    /// A file-open dialog; the chosen file's full path, or nothing when the player cancelled.
    virtual std::optional<std::string> openFile(const OpenFileRequest& request) = 0;
};

} // namespace fern
