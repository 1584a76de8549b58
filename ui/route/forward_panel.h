#pragma once

// 正算: chainage and offset to coordinates, a line each, typed or read
// from a list file.

#include <functional>

#include "result_panel.h"

class QPlainTextEdit;

namespace tav::route_window {

class ForwardPanel final : public RoutePanel {
    Q_OBJECT

public:
    explicit ForwardPanel(QWidget* parent = nullptr);
    void setAskOpenFileName(std::function<QString(QWidget&)> ask) { askOpenFileName_ = std::move(ask); }
    // Reads a text file of `桩号,偏距` lines into the input.
    bool openListFile(const QString& path);

protected:
    bool work(const ComputedRoute& computed, QString& why) override;

private:
    QPlainTextEdit* input_ = nullptr;
    std::function<QString(QWidget&)> askOpenFileName_;
};

}  // namespace tav::route_window
