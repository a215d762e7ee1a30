#pragma once

#include "platform/dialogs.h"

#include <QPointer>
#include <QString>

class QWidget;

namespace fern {

/// The message dialogs as Qt message boxes, titled with the application's title.
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QString title) : m_title(std::move(title)) {}
    /// The window the dialogs belong to; none while the main window is being made.
    void setParent(QWidget* parent) { m_parent = parent; }

    void information(const std::string& text) override;
    bool confirm(const std::string& text) override;
    bool confirmOkCancel(const std::string& text) override;
    void message(const std::string& text) override;
    void error(const std::string& text, const std::string& details = {}) override;
    std::optional<std::string> openFile(const OpenFileRequest& request) override;

private:
    QString m_title;
    QPointer<QWidget> m_parent;
};

} // namespace fern
