#include "qt/icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tarvela::qt {
namespace {

void draw(QPainter& p, IconKind kind, int s) {
  const qreal w = s;
  const QColor green(46, 139, 57), red(196, 48, 43), blue(40, 90, 170), dark(60, 60, 60);
  p.setRenderHint(QPainter::Antialiasing);
  auto pen = [&](QColor c, qreal width) {
    QPen pn(c, width);
    pn.setCapStyle(Qt::RoundCap);
    pn.setJoinStyle(Qt::RoundJoin);
    p.setPen(pn);
  };
  switch (kind) {
    case IconKind::Add:
      pen(green, w * 0.18);
      p.drawLine(QPointF(w * 0.5, w * 0.2), QPointF(w * 0.5, w * 0.8));
      p.drawLine(QPointF(w * 0.2, w * 0.5), QPointF(w * 0.8, w * 0.5));
      break;
    case IconKind::Remove:
      pen(red, w * 0.18);
      p.drawLine(QPointF(w * 0.2, w * 0.5), QPointF(w * 0.8, w * 0.5));
      break;
    case IconKind::Close:
      pen(red, w * 0.14);
      p.drawLine(QPointF(w * 0.25, w * 0.25), QPointF(w * 0.75, w * 0.75));
      p.drawLine(QPointF(w * 0.75, w * 0.25), QPointF(w * 0.25, w * 0.75));
      break;
    case IconKind::Choose:
      pen(green, w * 0.14);
      p.drawPolyline(QPolygonF(
          {QPointF(w * 0.2, w * 0.55), QPointF(w * 0.42, w * 0.75), QPointF(w * 0.8, w * 0.28)}));
      break;
    case IconKind::Save: {
      p.setPen(QPen(blue.darker(130), w * 0.06));
      p.setBrush(blue);
      p.drawRoundedRect(QRectF(w * 0.15, w * 0.15, w * 0.7, w * 0.7), w * 0.06, w * 0.06);
      p.setBrush(Qt::white);
      p.setPen(Qt::NoPen);
      p.drawRect(QRectF(w * 0.3, w * 0.18, w * 0.4, w * 0.22));
      p.setBrush(QColor(220, 220, 220));
      p.drawRect(QRectF(w * 0.28, w * 0.55, w * 0.44, w * 0.27));
      break;
    }
    case IconKind::Exit:
      pen(dark, w * 0.09);
      p.drawPolyline(QPolygonF({QPointF(w * 0.55, w * 0.2), QPointF(w * 0.2, w * 0.2),
                                QPointF(w * 0.2, w * 0.8), QPointF(w * 0.55, w * 0.8)}));
      pen(red, w * 0.12);
      p.drawLine(QPointF(w * 0.4, w * 0.5), QPointF(w * 0.85, w * 0.5));
      p.drawPolyline(QPolygonF(
          {QPointF(w * 0.68, w * 0.33), QPointF(w * 0.85, w * 0.5), QPointF(w * 0.68, w * 0.67)}));
      break;
    case IconKind::Edit: {
      // A pencil writing from the top right to the bottom left: a change, not a download.
      const QPolygonF body({QPointF(w * 0.68, w * 0.12), QPointF(w * 0.88, w * 0.32),
                            QPointF(w * 0.38, w * 0.82), QPointF(w * 0.18, w * 0.62)});
      p.setPen(QPen(QColor(150, 100, 20), w * 0.06));
      p.setBrush(QColor(240, 180, 50));
      p.drawPolygon(body);
      p.setBrush(QColor(235, 205, 160));
      p.drawPolygon(QPolygonF(
          {QPointF(w * 0.18, w * 0.62), QPointF(w * 0.38, w * 0.82), QPointF(w * 0.1, w * 0.9)}));
      p.setPen(Qt::NoPen);
      p.setBrush(dark);
      p.drawPolygon(QPolygonF(
          {QPointF(w * 0.1, w * 0.9), QPointF(w * 0.2, w * 0.86), QPointF(w * 0.14, w * 0.8)}));
      p.setBrush(red);
      p.drawPolygon(QPolygonF({QPointF(w * 0.68, w * 0.12), QPointF(w * 0.88, w * 0.32),
                               QPointF(w * 0.8, w * 0.4), QPointF(w * 0.6, w * 0.2)}));
      break;
    }
    case IconKind::New:
      p.setPen(QPen(dark, w * 0.06));
      p.setBrush(Qt::white);
      p.drawPolygon(QPolygonF({QPointF(w * 0.22, w * 0.1), QPointF(w * 0.6, w * 0.1),
                               QPointF(w * 0.78, w * 0.28), QPointF(w * 0.78, w * 0.9),
                               QPointF(w * 0.22, w * 0.9)}));
      pen(green, w * 0.1);
      p.drawLine(QPointF(w * 0.5, w * 0.42), QPointF(w * 0.5, w * 0.74));
      p.drawLine(QPointF(w * 0.34, w * 0.58), QPointF(w * 0.66, w * 0.58));
      break;
    case IconKind::Export:
      p.setPen(QPen(blue, w * 0.07));
      p.setBrush(QColor(200, 220, 245));
      p.drawEllipse(QRectF(w * 0.12, w * 0.12, w * 0.62, w * 0.62));
      p.drawLine(QPointF(w * 0.12, w * 0.43), QPointF(w * 0.74, w * 0.43));
      p.drawLine(QPointF(w * 0.43, w * 0.12), QPointF(w * 0.43, w * 0.74));
      pen(green, w * 0.11);
      p.drawLine(QPointF(w * 0.55, w * 0.88), QPointF(w * 0.88, w * 0.55));
      p.drawPolyline(QPolygonF(
          {QPointF(w * 0.68, w * 0.55), QPointF(w * 0.88, w * 0.55), QPointF(w * 0.88, w * 0.75)}));
      break;
    case IconKind::Clear:
      p.setPen(QPen(dark, w * 0.06));
      p.setBrush(QColor(240, 240, 240));
      p.drawRect(QRectF(w * 0.15, w * 0.15, w * 0.7, w * 0.7));
      pen(red, w * 0.1);
      p.drawLine(QPointF(w * 0.3, w * 0.3), QPointF(w * 0.7, w * 0.7));
      p.drawLine(QPointF(w * 0.7, w * 0.3), QPointF(w * 0.3, w * 0.7));
      break;
    case IconKind::Diary:
      // A calendar's page: its red top and two lines written on it.
      p.setPen(QPen(dark, w * 0.06));
      p.setBrush(QColor(250, 250, 250));
      p.drawRect(QRectF(w * 0.15, w * 0.15, w * 0.7, w * 0.72));
      p.setBrush(red);
      p.drawRect(QRectF(w * 0.15, w * 0.15, w * 0.7, w * 0.2));
      pen(blue, w * 0.07);
      p.drawLine(QPointF(w * 0.28, w * 0.53), QPointF(w * 0.72, w * 0.53));
      p.drawLine(QPointF(w * 0.28, w * 0.71), QPointF(w * 0.6, w * 0.71));
      break;
    case IconKind::Refresh: {
      pen(green, w * 0.11);
      p.drawArc(QRectF(w * 0.2, w * 0.2, w * 0.6, w * 0.6), 30 * 16, 280 * 16);
      p.drawPolyline(QPolygonF(
          {QPointF(w * 0.78, w * 0.18), QPointF(w * 0.78, w * 0.38), QPointF(w * 0.58, w * 0.38)}));
      break;
    }
  }
}

}  // namespace

QIcon make_icon(IconKind kind, int size) {
  QIcon icon;
  for (int scale : {1, 2}) {
    QPixmap pm(size * scale, size * scale);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    draw(p, kind, size * scale);
    p.end();
    pm.setDevicePixelRatio(scale);
    icon.addPixmap(pm);
  }
  return icon;
}

QPixmap make_logo(int width, int height) {
  QPixmap pm(width, height);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, height);
  g.setColorAt(0, QColor(92, 170, 72));
  g.setColorAt(1, QColor(40, 112, 44));
  p.setBrush(g);
  p.setPen(QPen(QColor(30, 80, 30), 1));
  p.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 6, 6);
  // A leaf on a plate: the program weighs what goes onto it.
  const qreal r = height * 0.36;
  const QPointF c(height * 0.52, height * 0.5);
  p.setBrush(QColor(250, 250, 240));
  p.setPen(QPen(QColor(200, 200, 190), 1));
  p.drawEllipse(c, r, r);
  QPainterPath leaf;
  leaf.moveTo(c.x() - r * 0.55, c.y() + r * 0.4);
  leaf.cubicTo(c.x() - r * 0.5, c.y() - r * 0.6, c.x() + r * 0.3, c.y() - r * 0.7, c.x() + r * 0.6,
               c.y() - r * 0.55);
  leaf.cubicTo(c.x() + r * 0.5, c.y() + r * 0.2, c.x(), c.y() + r * 0.55, c.x() - r * 0.55,
               c.y() + r * 0.4);
  p.setBrush(QColor(76, 160, 60));
  p.setPen(Qt::NoPen);
  p.drawPath(leaf);
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(static_cast<int>(height * 0.42));
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRectF(height * 1.0, 0, width - height * 1.05, height),
             Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8("Тарвела"));
  return pm;
}

}  // namespace tarvela::qt
