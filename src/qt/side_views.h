#pragma once

#include "qt/binder.h"

#include <QMainWindow>

namespace fern {

class Treader;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TSpace;

/// A side window's view: follows its window model, and closing it only hides it.
class SideWindowView : public QMainWindow {
    Q_OBJECT
public:
    SideWindowView(Window& model, const EventGate& gate);

protected:
    void closeEvent(QCloseEvent* event) override;
    Binder m_bind;

private:
    Window& m_model;
    int m_frontRequests = 0;
};

class ReaderView : public SideWindowView {
    Q_OBJECT
public:
    ReaderView(Treader& form, const EventGate& gate);
};

class AboutView : public SideWindowView {
    Q_OBJECT
public:
    AboutView(TForm3& form, const EventGate& gate);
};

class CpuInfoView : public SideWindowView {
    Q_OBJECT
public:
    CpuInfoView(TForm4& form, const EventGate& gate);
};

class TipsView : public SideWindowView {
    Q_OBJECT
public:
    TipsView(TForm5& form, const EventGate& gate);
};

class MidiPlayerView : public SideWindowView {
    Q_OBJECT
public:
    MidiPlayerView(TForm6& form, const EventGate& gate);
};

class SpaceView : public SideWindowView {
    Q_OBJECT
public:
    SpaceView(TSpace& form, const EventGate& gate);
};

} // namespace fern
