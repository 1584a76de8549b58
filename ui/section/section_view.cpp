/*
 * Holds a drawing, its title and a text for when there is none, and sends them through one
 * painting path for the screen, for images and for a painter the caller supplies.
 */
#include "section_view.h"

#include <utility>

#include <QPainter>

namespace tav {

SectionView::SectionView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sectionView"));
    setMinimumSize(480, 320);
    // Qt no longer clears the background first, so each paint has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SectionView::showDrawing(std::optional<plan::SectionDrawing> drawing, const QString& title)
{
    drawing_ = std::move(drawing);
    title_ = title;
    update();
}

void SectionView::showNothing(const QString& emptyText)
{
    drawing_.reset();
    title_.clear();
    emptyText_ = emptyText;
    update();
}

void SectionView::paint(QPainter& painter, QSizeF size, double unit) const
{
    paintSection(painter, drawing_, size, {unit, title_}, emptyText_);
}

QImage SectionView::renderImage(double scale) const
{
    QImage image((QSizeF(size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Painting stays in widget coordinates: at scale 2, a 480 by 320 view fills 960 by 640 pixels.
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    paint(painter, QSizeF(size()));
    return image;
}

void SectionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QSizeF(size()));
}

}  // namespace tav
