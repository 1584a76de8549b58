#pragma once

// The cross-section drawing as a widget: it fills the widget and is drawn
// again at every size; the same painting makes the PNG, SVG and printed
// copies.

#include <optional>

#include <QImage>
#include <QWidget>

#include "section_drawing.h"
#include "section_painter.h"

namespace tav {

class SectionView final : public QWidget {
    Q_OBJECT

public:
    explicit SectionView(QWidget* parent = nullptr);

    // The drawing shown and its title; nothing shows `emptyText`.
    void showDrawing(std::optional<plan::SectionDrawing> drawing, const QString& title);
    void showNothing(const QString& emptyText);
    [[nodiscard]] const std::optional<plan::SectionDrawing>& drawing() const { return drawing_; }
    [[nodiscard]] const QString& title() const { return title_; }

    // Paints what the view shows over `size` pixels of the device at `unit`.
    void paint(QPainter& painter, QSizeF size, double unit = 1) const;
    // The view drawn into an image of the widget's size times `scale`.
    [[nodiscard]] QImage renderImage(double scale = 1) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<plan::SectionDrawing> drawing_;
    QString title_;
    QString emptyText_ = emptySectionText();
};

}  // namespace tav
