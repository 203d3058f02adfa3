// Draws the pictures of the main window into the program's Graphics folder:
// the analogue thermometer "Thermo0.jpg" .. "Thermo100.jpg" (177 x 470) and
// the 81 x 81 indicator bitmaps for heating, stirrer, channel 4 (cooling or
// pump), alarm and the automatic-process state, and the program's icon
// "Zymatron.png" (256 x 256) for the window and the menu entry.
//
// Usage: picgen <output folder>   (run with QT_QPA_PLATFORM=offscreen)

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRadialGradient>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// ---------------------------------------------------------------- common

const QColor kPanel(0xF0, 0xF0, 0xF0);    // window background behind the pictures
// The two greys give the switched-off pictures one common look; a drawing function picks them, or
// a lighter grey, when its flag is false.
const QColor kOffFill(0xB4, 0xB4, 0xB4);  // switched-off symbols
const QColor kOffLine(0x82, 0x82, 0x82);

// The drawing coordinates below are written for this size, with 40.5 as the centre. Changing the
// number alone would crop the symbols or leave them off centre.
constexpr int kIconSize = 81;

// A fresh image holds undefined pixels, so the fill is needed. RGB32 has no transparency: the
// panel colour makes the square blend into the window instead.
QImage newIcon() {
  QImage img(kIconSize, kIconSize, QImage::Format_RGB32);
  img.fill(kPanel);
  return img;
}

// Render hints belong to one painter, not to the image, so a function that opens a painter calls
// this before it draws.
void setupPainter(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
}

// Round caps reach half the pen width beyond a line's end points: a line of width 4 ending at -32
// is painted to -34.
QPen pen(const QColor& c, qreal width) {
  QPen pn(c, width);
  pn.setCapStyle(Qt::RoundCap);
  pn.setJoinStyle(Qt::RoundJoin);
  return pn;
}

// The sides and rounded bottom of a pot, open at the top: from the top left corner down,
// round the bottom and up to the top right corner.
QPainterPath vessel(const QRectF& r, qreal corner) {
  QPainterPath path;
  path.moveTo(r.topLeft());
  path.lineTo(r.left(), r.bottom() - corner);
  // The box corner is the control point of the curve, so the path bends towards it without
  // touching it. The path stays open; a caller that needs a closed outline closes it itself.
  path.quadTo(r.bottomLeft(), QPointF(r.left() + corner, r.bottom()));
  path.lineTo(r.right() - corner, r.bottom());
  path.quadTo(r.bottomRight(), QPointF(r.right(), r.bottom() - corner));
  path.lineTo(r.topRight());
  return path;
}

// ------------------------------------------------------------ thermometer

constexpr int kThermoW = 177;
constexpr int kThermoH = 470;
constexpr qreal kStrip = 22.0;   // free strip at the top for the window's "simulated" note
constexpr qreal kTubeX = 104.0;  // centre line of tube and bulb
// Pixel rows count downwards, so 0 degrees has the larger value. The 324 rows between the two
// marks give 3.24 pixels per degree.
constexpr qreal kY0 = 384.0;     // 0 degrees
constexpr qreal kY100 = 60.0;    // 100 degrees
constexpr qreal kBulbY = 422.0;
// Radius of the liquid. The glass around it is drawn 4 larger, so it ends at 422 + 25 = 447,
// inside the plate, whose lower edge is at 463.5.
constexpr qreal kBulbR = 21.0;
constexpr qreal kTubeOuter = 9.0;  // half width of the glass
constexpr qreal kColumn = 4.5;     // half width of the liquid column
// Comes to 42, which leaves 18 pixels of empty glass above the 100 degree mark.
constexpr qreal kTubeTop = kStrip + 20.0;

// Linear between the two marks: 50 degrees gives 384 - 324 * 0.5 = 222. Values outside 0 to 100
// are not limited and would land beyond the scale.
qreal yOf(qreal celsius) { return kY0 - (kY0 - kY100) * celsius / 100.0; }

const QColor kLiquid(0xD0, 0x10, 0x10);

// Runs across the column in picture coordinates, not relative to the shape filled. The stub in the
// base picture and the column drawn over it later therefore match in shade.
QLinearGradient columnGradient() {
  QLinearGradient grad(kTubeX - kColumn, 0, kTubeX + kColumn, 0);
  grad.setColorAt(0.0, QColor(0xA0, 0x00, 0x00));
  grad.setColorAt(0.4, QColor(0xF0, 0x30, 0x20));
  grad.setColorAt(1.0, QColor(0xA0, 0x00, 0x00));
  return grad;
}

// Everything except the liquid column.
QImage thermometerBase() {
  QImage img(kThermoW, kThermoH, QImage::Format_RGB32);
  img.fill(kPanel);
  QPainter p(&img);
  setupPainter(p);

  // Scale plate.
  QRectF plate(6.5, kStrip + 2.5, kThermoW - 13.0, kThermoH - kStrip - 9.0);
  QLinearGradient plateGrad(plate.topLeft(), plate.topRight());
  plateGrad.setColorAt(0.0, QColor(0xFF, 0xFF, 0xFF));
  plateGrad.setColorAt(1.0, QColor(0xE6, 0xEA, 0xEE));
  p.setPen(pen(QColor(0x8A, 0x90, 0x98), 1.5));
  p.setBrush(plateGrad);
  p.drawRoundedRect(plate, 14, 14);

  // Glass tube and bulb outline.
  QPainterPath glass;
  glass.addRoundedRect(QRectF(kTubeX - kTubeOuter, kTubeTop, 2 * kTubeOuter, kBulbY - kTubeTop), kTubeOuter,
                       kTubeOuter);
  glass.addEllipse(QPointF(kTubeX, kBulbY), kBulbR + 4.0, kBulbR + 4.0);
  // Merges tube and bulb into one outline. Without it the pen would also trace the edges where the
  // two overlap, and lines would cross the glass.
  glass = glass.simplified();
  QLinearGradient glassGrad(kTubeX - kTubeOuter, 0, kTubeX + kTubeOuter, 0);
  glassGrad.setColorAt(0.0, QColor(0xDC, 0xE4, 0xEC));
  glassGrad.setColorAt(0.35, QColor(0xFF, 0xFF, 0xFF));
  glassGrad.setColorAt(1.0, QColor(0xCC, 0xD6, 0xE0));
  p.setPen(pen(QColor(0x6A, 0x74, 0x80), 1.5));
  p.setBrush(glassGrad);
  p.drawPath(glass);

  // Ticks: major every 10 (both sides of the tube), minor every 2.
  const QColor tickColor(0x20, 0x20, 0x20);
  // Uses the same mapping as the liquid, so ticks and column agree: 20 degrees lies at 384 - 64.8
  // = 319.2 in both.
  for (int c = 0; c <= 100; c += 2) {
    const qreal y = yOf(c);
    const bool major = c % 10 == 0;
    const bool half = c % 10 == 0 ? false : c % 5 == 0;
    const qreal len = major ? 18.0 : (half ? 12.0 : 8.0);
    p.setPen(QPen(tickColor, major ? 2.0 : 1.0));
    // Three pixels clear of the glass, at x = 92. Ticks grow to the left from here, a major one to
    // 74.
    const qreal left = kTubeX - kTubeOuter - 3.0;
    p.drawLine(QPointF(left - len, y), QPointF(left, y));
    if (major) {
      const qreal right = kTubeX + kTubeOuter + 3.0;
      p.drawLine(QPointF(right, y), QPointF(right + 12.0, y));
    }
  }

  // Labels.
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(14);
  font.setBold(true);
  font.setStyleHint(QFont::SansSerif);
  p.setFont(font);
  p.setPen(tickColor);
  for (int c = 0; c <= 100; c += 10) {
    const qreal y = yOf(c);
    // The box is centred on the tick's row and ends at x = 70, four pixels short of the major
    // ticks. Right alignment keeps the units of 0, 10 and 100 below one another.
    QRectF box(12.0, y - 10.0, 58.0, 20.0);
    p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, QString::number(c));
  }
  QFont unitFont(font);
  unitFont.setPixelSize(17);
  p.setFont(unitFont);
  // Sits right of the tube between rows 34 and 56, just above the right-hand tick for 100 degrees
  // at row 60.
  p.drawText(QRectF(kTubeX + kTubeOuter + 6.0, kStrip + 12.0, 44.0, 22.0), Qt::AlignCenter, QStringLiteral(u"\u00b0C"));

  // Bulb with its liquid, the column stub up to 0 degrees included.
  p.setPen(Qt::NoPen);
  p.setBrush(columnGradient());
  // Reaches down to the middle of the bulb; the bulb is painted afterwards and hides the lower
  // end.
  p.drawRect(QRectF(kTubeX - kColumn, kY0, 2 * kColumn, kBulbY - kY0));
  // The centre is moved up and to the left of the bulb's own, which gives the highlight of a round
  // body.
  QRadialGradient bulbGrad(QPointF(kTubeX - 6.0, kBulbY - 7.0), kBulbR * 1.3);
  bulbGrad.setColorAt(0.0, QColor(0xFF, 0x80, 0x70));
  bulbGrad.setColorAt(0.45, kLiquid);
  bulbGrad.setColorAt(1.0, QColor(0x90, 0x00, 0x00));
  p.setBrush(bulbGrad);
  p.drawEllipse(QPointF(kTubeX, kBulbY), kBulbR, kBulbR);
  return img;
}

// Adds the liquid to a copy, so that one base serves all temperatures and stays unchanged for the
// next call.
QImage thermometer(const QImage& base, int celsius) {
  QImage img = base.copy();
  QPainter p(&img);
  setupPainter(p);
  const qreal top = yOf(celsius);
  // One pixel longer than the distance to the 0 mark, so it overlaps the stub and no gap shows. At
  // 0 degrees the height is 1, at 100 degrees 325.
  QRectF column(kTubeX - kColumn, top, 2 * kColumn, kY0 - top + 1.0);
  p.setPen(Qt::NoPen);
  p.setBrush(columnGradient());
  p.drawRect(column);
  // Rounded meniscus.
  p.drawEllipse(QPointF(kTubeX, top), kColumn, 1.5);
  return img;
}

// ----------------------------------------------------------------- icons

// A flame's outline and its bright core, in the 81 x 81 frame of the indicator pictures.
QPainterPath flameOuter() {
  QPainterPath outer;
  // Starts and ends at the tip. The lowest point is at 63, which leaves a small gap above the
  // burner at 66.5.
  outer.moveTo(40.5, 6.0);
  outer.cubicTo(46.0, 20.0, 62.0, 30.0, 60.0, 46.0);
  outer.cubicTo(59.0, 56.0, 51.0, 63.0, 40.5, 63.0);
  outer.cubicTo(30.0, 63.0, 21.0, 56.0, 21.0, 45.0);
  outer.cubicTo(21.0, 36.0, 27.0, 30.0, 29.0, 22.0);
  outer.cubicTo(33.0, 28.0, 34.0, 33.0, 34.0, 37.0);
  outer.cubicTo(40.0, 30.0, 42.0, 18.0, 40.5, 6.0);
  outer.closeSubpath();
  return outer;
}

// Lies inside the outer outline, its foot at 61 against 63, so it must be painted after the outer
// shape to be seen.
QPainterPath flameInner() {
  QPainterPath inner;
  inner.moveTo(41.0, 30.0);
  inner.cubicTo(45.0, 39.0, 51.0, 44.0, 50.0, 52.0);
  inner.cubicTo(49.0, 58.0, 45.0, 61.0, 40.5, 61.0);
  inner.cubicTo(35.0, 61.0, 31.0, 57.0, 31.0, 51.0);
  inner.cubicTo(31.0, 46.0, 35.0, 43.0, 36.0, 38.0);
  inner.cubicTo(39.0, 42.0, 40.0, 44.0, 40.0, 47.0);
  inner.cubicTo(42.0, 42.0, 42.5, 36.0, 41.0, 30.0);
  inner.closeSubpath();
  return inner;
}

// The burning flame: red to orange with a yellow core.
void drawBurningFlame(QPainter& p) {
  // Spans the height of the outer outline, 6 to 63. As it is given in painter coordinates, it
  // stretches with the flame when the program icon draws it scaled.
  QLinearGradient g(0, 6, 0, 63);
  g.setColorAt(0.0, QColor(0xE0, 0x20, 0x10));
  g.setColorAt(1.0, QColor(0xFF, 0x80, 0x10));
  p.setPen(pen(QColor(0xB0, 0x18, 0x08), 1.5));
  p.setBrush(g);
  p.drawPath(flameOuter());
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xFF, 0xE0, 0x40));
  p.drawPath(flameInner());
}

// Flame on a burner.
QImage flame(bool on) {
  QImage img = newIcon();
  QPainter p(&img);
  setupPainter(p);

  // Burner.
  p.setPen(pen(on ? QColor(0x40, 0x40, 0x48) : kOffLine, 1.0));
  p.setBrush(on ? QColor(0x60, 0x64, 0x70) : kOffFill);
  p.drawRoundedRect(QRectF(16.5, 66.5, 48.0, 8.0), 3, 3);

  if (on) {
    drawBurningFlame(p);
  } else {
    // The same two outlines as in the burning flame, so the picture changes colour but not shape
    // when the state switches.
    p.setPen(pen(kOffLine, 1.5));
    p.setBrush(kOffFill);
    p.drawPath(flameOuter());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD2, 0xD2, 0xD2));
    p.drawPath(flameInner());
  }
  return img;
}

// Stirrer: motor, shaft and paddle in a mash tun.
QImage stirrer(bool on) {
  QImage img = newIcon();
  QPainter p(&img);
  setupPainter(p);

  // State decides the colours here; the shapes below are common to both states, apart from the
  // arrow at the end.
  const QColor line = on ? QColor(0x30, 0x30, 0x38) : kOffLine;
  const QColor mash = on ? QColor(0xE8, 0xB0, 0x40) : QColor(0xD2, 0xD2, 0xD2);
  const QColor motor = on ? QColor(0x20, 0x80, 0x30) : kOffFill;
  const QColor paddle = on ? QColor(0x30, 0x70, 0xC0) : kOffFill;

  // Tun with mash.
  const QPainterPath tun = vessel(QRectF(12.0, 30.0, 57.0, 45.0), 7.0);
  p.setPen(Qt::NoPen);
  p.setBrush(mash);
  // Square corners are enough: (13, 74) lies about 1 pixel outside the tun's curve, and the tun's
  // line, 1.5 wide to either side, is drawn over it.
  p.drawRect(QRectF(13.0, 40.0, 55.0, 34.0));
  p.setPen(pen(line, 3.0));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tun);

  // Shaft.
  p.setPen(pen(line, 3.0));
  // Starts at 18, inside the motor's box, which ends at 19.5. The motor is painted later and
  // covers the upper end.
  p.drawLine(QPointF(40.5, 18.0), QPointF(40.5, 60.0));

  // Paddle blades.
  p.setPen(pen(line, 1.5));
  p.setBrush(paddle);
  // The blades leave 4 pixels between 38.5 and 42.5, room for the shaft of width 3 that runs down
  // the middle.
  p.drawRoundedRect(QRectF(20.5, 55.5, 18.0, 9.0), 2, 2);
  p.drawRoundedRect(QRectF(42.5, 55.5, 18.0, 9.0), 2, 2);

  // Motor on top.
  p.setBrush(motor);
  p.drawRoundedRect(QRectF(28.5, 4.5, 24.0, 15.0), 3, 3);

  if (on) {
    // Rotation arrow around the shaft.
    p.setPen(pen(QColor(0xC0, 0x20, 0x20), 2.5));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(24.0, 43.0, 33.0, 10.0);
    // Qt takes angles in sixteenths of a degree, counterclockwise from three o'clock. From 200 the
    // arc runs 300 degrees and leaves a gap of 60 at the left.
    p.drawArc(ring, 200 * 16, 300 * 16);
    // The arc's end in radians: 500 degrees is the same as 140. The sine is subtracted below
    // because rows count downwards, which puts the end near (27.9, 44.8).
    const qreal a = (200.0 + 300.0) * std::numbers::pi / 180.0;
    const QPointF tip(ring.center().x() + ring.width() / 2 * std::cos(a),
                      ring.center().y() - ring.height() / 2 * std::sin(a));
    QPainterPath head;
    head.moveTo(tip + QPointF(5.0, 0.0));
    head.lineTo(tip + QPointF(-3.0, -4.5));
    head.lineTo(tip + QPointF(-2.0, 4.5));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC0, 0x20, 0x20));
    p.drawPath(head);
  }
  return img;
}

// Snowflake: six arms with two side branches each.
QImage snowflake(bool on) {
  QImage img = newIcon();
  QPainter p(&img);
  setupPainter(p);
  const QColor c = on ? QColor(0x18, 0x78, 0xD8) : kOffFill;
  if (on) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xDC, 0xEE, 0xFF));
    // A radius of 37 leaves a margin around the arms, which reach 32 plus half the pen width.
    p.drawEllipse(QPointF(40.5, 40.5), 37.0, 37.0);
  }
  // Moves the origin to the centre, since rotate turns about the origin. Without this the arms
  // would swing round the top left corner.
  p.translate(40.5, 40.5);
  p.setPen(pen(c, 4.0));
  for (int i = 0; i < 6; ++i) {
    // Rotations add up on a painter. Saving and restoring lets each arm count its angle from
    // upright: 0, 60 and so on to 300.
    p.save();
    p.rotate(60.0 * i);
    p.drawLine(QPointF(0, 0), QPointF(0, -32));
    p.drawLine(QPointF(0, -14), QPointF(-8, -22));
    p.drawLine(QPointF(0, -14), QPointF(8, -22));
    p.drawLine(QPointF(0, -24), QPointF(-6, -30));
    p.drawLine(QPointF(0, -24), QPointF(6, -30));
    p.restore();
  }
  p.setBrush(c);
  p.setPen(Qt::NoPen);
  // Still in the moved coordinates, so (0, 0) is the centre of the picture; the disc covers the
  // place where the arms meet.
  p.drawEllipse(QPointF(0, 0), 5.0, 5.0);
  return img;
}

// Pump: circle with the triangle pointing in the direction of flow,
// inlet pipe on the left, outlet pipe on the right.
QImage pump(bool on) {
  QImage img = newIcon();
  QPainter p(&img);
  setupPainter(p);
  const QColor line = on ? QColor(0x10, 0x40, 0x70) : kOffLine;
  const QColor body = on ? QColor(0x40, 0xA8, 0xE0) : kOffFill;
  const QColor pipe = on ? QColor(0x70, 0x78, 0x88) : QColor(0xC8, 0xC8, 0xC8);

  p.setPen(pen(line, 1.5));
  p.setBrush(pipe);
  // The pipes come first because the body, reaching from 13.5 to 67.5, has to cover their inner
  // ends.
  p.drawRect(QRectF(2.5, 34.5, 16.0, 12.0));
  p.drawRect(QRectF(62.5, 34.5, 16.0, 12.0));

  p.setBrush(body);
  p.setPen(pen(line, 3.0));
  p.drawEllipse(QPointF(40.5, 40.5), 27.0, 27.0);

  QPainterPath tri;
  // An equilateral triangle: its corners lie 25.5 from the centre, just where the inner edge of
  // the body's line runs (radius 27 less half of 3).
  tri.moveTo(66.0, 40.5);
  tri.lineTo(27.75, 18.4);
  tri.lineTo(27.75, 62.6);
  tri.closeSubpath();
  p.setPen(pen(line, 2.5));
  p.setBrush(on ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xE0, 0xE0, 0xE0));
  p.drawPath(tri);

  if (on) {
    // Flow arrows in the pipes.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Left edges of the two arrows, each 9 long. The right one begins at 66, over the rim of the
    // body, so the arrows have to be painted after it.
    for (qreal x : {6.0, 66.0}) {
      QPainterPath arrow;
      arrow.moveTo(x, 37.0);
      arrow.lineTo(x + 9.0, 40.5);
      arrow.lineTo(x, 44.0);
      arrow.closeSubpath();
      p.drawPath(arrow);
    }
  }
  return img;
}

// Bell, with sound waves when on.
QImage bell(bool on) {
  QImage img = newIcon();
  QPainter p(&img);
  setupPainter(p);
  const QColor line = on ? QColor(0xC0, 0x10, 0x10) : kOffLine;
  const QColor fill = on ? QColor(0xFF, 0xD0, 0x20) : kOffFill;

  QPainterPath b;
  // Symmetric about x = 40.5: the right side runs down to the lip, the left side back up with
  // mirrored points. A change on one side needs its mirror on the other.
  b.moveTo(40.5, 13.0);
  b.cubicTo(52.0, 13.0, 55.0, 23.0, 55.0, 36.0);
  b.cubicTo(55.0, 48.0, 58.0, 54.0, 63.0, 58.0);
  b.lineTo(63.0, 62.0);
  b.lineTo(18.0, 62.0);
  b.lineTo(18.0, 58.0);
  b.cubicTo(23.0, 54.0, 26.0, 48.0, 26.0, 36.0);
  b.cubicTo(26.0, 23.0, 29.0, 13.0, 40.5, 13.0);
  b.closeSubpath();

  // Clapper and the knob on top.
  p.setPen(pen(line, 2.0));
  p.setBrush(line);
  // Clapper and knob are painted before the body, which then hides the clapper's upper part above
  // 62 and the foot of the knob.
  p.drawEllipse(QPointF(40.5, 66.0), 6.0, 6.0);
  p.setBrush(fill);
  p.drawEllipse(QPointF(40.5, 9.5), 4.0, 4.0);
  p.setPen(pen(line, 3.0));
  p.drawPath(b);

  if (on) {
    p.setPen(pen(QColor(0xE0, 0x30, 0x10), 3.0));
    p.setBrush(Qt::NoBrush);
    // Each wave spans 120 degrees about the horizontal: 120 to 240 faces left, -60 to 60 faces
    // right.
    p.drawArc(QRectF(4.0, 18.0, 16.0, 30.0), 120 * 16, 120 * 16);
    p.drawArc(QRectF(61.0, 18.0, 16.0, 30.0), -60 * 16, 120 * 16);
    p.drawArc(QRectF(10.0, 24.0, 10.0, 18.0), 120 * 16, 120 * 16);
    p.drawArc(QRectF(61.0, 24.0, 10.0, 18.0), -60 * 16, 120 * 16);
  }
  return img;
}

// Round badge for the automatic-process state with a symbol drawn on top.
QImage badge(const QColor& ring, const QColor& fill, const std::function<void(QPainter&)>& symbol) {
  QImage img = newIcon();
  QPainter p(&img);
  setupPainter(p);
  // The bright spot sits up and left of the centre. A white fill cannot get lighter, so the
  // timer's face stays plain white.
  QRadialGradient g(QPointF(32.0, 30.0), 44.0);
  g.setColorAt(0.0, fill.lighter(125));
  g.setColorAt(1.0, fill);
  p.setPen(pen(ring, 3.0));
  p.setBrush(g);
  p.drawEllipse(QPointF(40.5, 40.5), 36.0, 36.0);
  // The symbol receives the painter with the ring's pen and the gradient still set, so it must
  // choose its own. It may move the origin without undoing it, as nothing is drawn afterwards.
  symbol(p);
  return img;
}

// The triangle's box is off centre on purpose of balance: its centroid, (31 + 60 + 31) / 3 = 40.7,
// falls close to the middle of the badge.
QImage autoActive() {
  return badge(QColor(0x10, 0x70, 0x20), QColor(0x30, 0xB0, 0x40), [](QPainter& p) {
    QPainterPath tri;
    tri.moveTo(31.0, 22.0);
    tri.lineTo(60.0, 40.5);
    tri.lineTo(31.0, 59.0);
    tri.closeSubpath();
    p.setPen(pen(Qt::white, 3.0));
    p.setBrush(Qt::white);
    p.drawPath(tri);
  });
}

// Two bars from 26 to 37 and 44 to 55, mirrored about 40.5 and as tall as the triangle of the
// active state.
QImage autoPause() {
  return badge(QColor(0xB0, 0x88, 0x00), QColor(0xF8, 0xD0, 0x20), [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x38, 0x20));
    p.drawRoundedRect(QRectF(26.0, 22.0, 11.0, 37.0), 2, 2);
    p.drawRoundedRect(QRectF(44.0, 22.0, 11.0, 37.0), 2, 2);
  });
}

// Uses the switched-off greys for the badge itself, with a light square of 31 pixels centred on
// 40.5.
QImage autoInactive() {
  return badge(kOffLine, kOffFill, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF8, 0xF8, 0xF8));
    p.drawRoundedRect(QRectF(25.0, 25.0, 31.0, 31.0), 3, 3);
  });
}

// Draws a clock face around a moved origin, where up is negative y and a rotation of 30 degrees is
// one hour.
QImage autoTimer() {
  return badge(QColor(0x10, 0x48, 0x90), QColor(0xFF, 0xFF, 0xFF), [](QPainter& p) {
    p.translate(40.5, 40.5);
    p.setPen(pen(QColor(0x20, 0x20, 0x20), 2.0));
    for (int h = 0; h < 12; ++h) {
      p.save();
      p.rotate(30.0 * h);
      // Marks at 12, 3, 6 and 9 o'clock start further in and are 6 long, the others 3.
      const qreal inner = h % 3 == 0 ? -25.0 : -28.0;
      p.drawLine(QPointF(0, inner), QPointF(0, -31.0));
      p.restore();
    }
    // Ten past ten.
    p.save();
    // The hour hand has moved on with the minutes: 10 * 30 + 10 * 0.5 = 305 degrees, the same as
    // -55.
    p.rotate(-55.0);
    p.setPen(pen(QColor(0x20, 0x20, 0x20), 4.0));
    p.drawLine(QPointF(0, 0), QPointF(0, -17.0));
    p.restore();
    p.save();
    // Ten minutes at 6 degrees each, counted from upright again because the hour hand's rotation
    // was restored.
    p.rotate(60.0);
    p.setPen(pen(QColor(0x20, 0x20, 0x20), 3.0));
    p.drawLine(QPointF(0, 0), QPointF(0, -25.0));
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC0, 0x20, 0x20));
    p.drawEllipse(QPointF(0, 0), 3.5, 3.5);
  });
}

// ------------------------------------------------------------ program icon

constexpr int kProgramIconSize = 256;

// The program's own icon for the window and the menu: a mash kettle over a flame, steam
// rising, a thermometer standing in the mash. Transparent around the drawing.
QImage programIcon() {
  QImage img(kProgramIconSize, kProgramIconSize, QImage::Format_ARGB32_Premultiplied);
  // Clears the undefined pixels of the new image; what is not painted over stays transparent in
  // the saved file.
  img.fill(Qt::transparent);
  QPainter p(&img);
  setupPainter(p);

  // Flame under the kettle, the indicator's flame drawn larger.
  p.save();
  // Puts the flame's axis, 40.5 before scaling, on the icon's middle at 128. Its height then runs
  // from 184 + 6 * 1.1 = 190.6 to 253.3, inside the 256 rows.
  p.translate(128.0 - 40.5 * 1.6, 184.0);
  p.scale(1.6, 1.1);
  // Painted first, so that the kettle, whose bottom is at 202, hides the tip of the flame.
  drawBurningFlame(p);
  p.restore();

  // Steam.
  p.setPen(pen(QColor(0x90, 0xA4, 0xB8), 7.0));
  p.setBrush(Qt::NoBrush);
  for (qreal x : {68.0, 104.0, 140.0}) {
    QPainterPath curl;
    curl.moveTo(x, 62.0);
    curl.cubicTo(x - 14.0, 48.0, x + 14.0, 36.0, x, 20.0);
    p.drawPath(curl);
  }

  // Handles, then the kettle body in brushed steel.
  const QColor steelLine(0x3C, 0x46, 0x52);
  p.setPen(pen(steelLine, 6.0));
  // Half circles open towards the kettle: the left one ends at x = 34 and the right one at 222,
  // exactly on the walls of the body.
  p.drawArc(QRectF(14.0, 96.0, 40.0, 44.0), 90 * 16, 180 * 16);
  p.drawArc(QRectF(202.0, 96.0, 40.0, 44.0), -90 * 16, 180 * 16);
  QPainterPath body = vessel(QRectF(34.0, 84.0, 188.0, 118.0), 22.0);
  // Closes the top with a straight line at row 84. That is the middle row of the rim, which is
  // painted over it.
  body.closeSubpath();
  QLinearGradient steel(34.0, 0, 222.0, 0);
  steel.setColorAt(0.0, QColor(0x8A, 0x96, 0xA4));
  steel.setColorAt(0.3, QColor(0xE8, 0xEE, 0xF4));
  steel.setColorAt(0.55, QColor(0xB4, 0xC0, 0xCC));
  steel.setColorAt(1.0, QColor(0x70, 0x7C, 0x8A));
  p.setPen(pen(steelLine, 4.0));
  p.setBrush(steel);
  p.drawPath(body);

  // Rim with the amber mash inside.
  const QRectF rim(34.0, 68.0, 188.0, 32.0);
  p.setBrush(QColor(0x5A, 0x64, 0x70));
  p.drawEllipse(rim);
  QRadialGradient mash(QPointF(112.0, 80.0), 90.0);
  mash.setColorAt(0.0, QColor(0xF6, 0xC4, 0x50));
  mash.setColorAt(1.0, QColor(0xC8, 0x82, 0x18));
  p.setPen(Qt::NoPen);
  p.setBrush(mash);
  // Smaller than the rim by 8 at the sides and 5 above and below, so a steel edge remains visible
  // around the mash.
  p.drawEllipse(rim.adjusted(8.0, 5.0, -8.0, -5.0));

  // Thermometer standing in the mash, its column at mashing heat.
  const QRectF glass(168.0, 8.0, 22.0, 92.0);
  p.setPen(pen(steelLine, 3.0));
  p.setBrush(QColor(0xFA, 0xFC, 0xFF));
  // The corner radius is half the width of 22, which makes both ends fully round.
  p.drawRoundedRect(glass, 11.0, 11.0);
  p.setPen(Qt::NoPen);
  p.setBrush(kLiquid);
  p.drawRoundedRect(QRectF(174.0, 36.0, 10.0, 60.0), 5.0, 5.0);
  p.setPen(pen(steelLine, 2.0));
  // Drawn after the column because the marks, ending at 176, reach 2 pixels over its left edge at
  // 174.
  for (qreal y : {28.0, 44.0, 60.0, 76.0}) p.drawLine(QPointF(168.0, y), QPointF(176.0, y));

  // The kettle's band, for a little depth.
  p.setPen(pen(QColor(0x5A, 0x64, 0x70, 0xA0), 3.0));
  // The pen is partly transparent, so the steel's shading shows through the band.
  p.drawLine(QPointF(36.0, 120.0), QPointF(220.0, 120.0));
  return img;
}

}  // namespace

// ------------------------------------------------------------ scroll buttons

// Two arrow heads pointing left or right, in the button face colour for a push button.
QImage scrollArrows(bool right) {
  QImage img(28, 20, QImage::Format_RGB32);
  img.fill(kPanel);
  QPainter p(&img);
  setupPainter(p);
  p.setPen(pen(QColor(0x20, 0x40, 0x80), 1));
  p.setBrush(QColor(0x30, 0x60, 0xB0));
  // Left edges of two heads, each 9 wide: 5 to 14 and 14 to 23. They touch in the middle and leave
  // 5 pixels free on both sides of the 28.
  for (qreal at : {5.0, 14.0}) {
    QPolygonF head;
    if (right)
      head << QPointF(at, 3) << QPointF(at + 9, 10) << QPointF(at, 17);
    else
      head << QPointF(at + 9, 3) << QPointF(at, 10) << QPointF(at + 9, 17);
    // The two directions are mirror images: the point is at row 10 and the flat side runs from 3
    // to 17.
    p.drawPolygon(head);
  }
  return img;
}

// Returns 0 when all pictures were written, 1 when the folder or a picture failed and 2 for a
// wrong call.
int main(int argc, char* argv[]) {
  // Must exist before the first picture is drawn: the thermometer's labels need Qt's font system,
  // which the application object sets up.
  QGuiApplication app(argc, argv);
  QTextStream err(stderr);
  const QStringList args = QGuiApplication::arguments();
  if (args.size() != 2) {
    err << "usage: picgen <output folder>\n";
    return 2;
  }
  QDir dir(args.at(1));
  // Creates the folder with its missing parents and also succeeds when it is already there.
  if (!dir.mkpath(QStringLiteral("."))) {
    err << "picgen: cannot create " << args.at(1) << "\n";
    return 1;
  }

  int failures = 0;
  // A failed write is reported and counted, but the run goes on, so one call names all the
  // pictures that could not be written. Quality -1 means the format's default.
  auto save = [&](const QImage& img, const QString& name, const char* format, int quality) {
    const QString path = dir.filePath(name);
    if (!img.save(path, format, quality)) {
      err << "picgen: cannot write " << path << "\n";
      ++failures;
    }
  };

  const QImage base = thermometerBase();
  // 101 pictures, one for each whole degree with both ends included; the number in the name is the
  // temperature.
  for (int n = 0; n <= 100; ++n) save(thermometer(base, n), QStringLiteral("Thermo%1.jpg").arg(n), "JPG", 92);

  save(flame(true), QStringLiteral("Feuer-ein.bmp"), "BMP", -1);
  save(flame(false), QStringLiteral("Feuer-aus.bmp"), "BMP", -1);
  save(stirrer(true), QStringLiteral("Ruehrwerk-ein.bmp"), "BMP", -1);
  save(stirrer(false), QStringLiteral("Ruehrwerk-aus.bmp"), "BMP", -1);
  // The escape keeps the umlaut in the file name independent of the encoding in which this source
  // is read.
  save(snowflake(true), QStringLiteral(u"K\u00fchlung-ein.bmp"), "BMP", -1);
  save(snowflake(false), QStringLiteral(u"K\u00fchlung-aus.bmp"), "BMP", -1);
  save(pump(true), QStringLiteral("Pumpe-ein.bmp"), "BMP", -1);
  save(pump(false), QStringLiteral("Pumpe-aus.bmp"), "BMP", -1);
  save(bell(true), QStringLiteral("Alarm-ein.bmp"), "BMP", -1);
  save(bell(false), QStringLiteral("Alarm-aus.bmp"), "BMP", -1);
  save(autoActive(), QStringLiteral("Automatik-aktiv.bmp"), "BMP", -1);
  save(autoPause(), QStringLiteral("Automatik-pause.bmp"), "BMP", -1);
  save(autoInactive(), QStringLiteral("Automatik-inaktiv.bmp"), "BMP", -1);
  save(autoTimer(), QStringLiteral("Automatik-timer.bmp"), "BMP", -1);
  save(scrollArrows(false), QStringLiteral("Scroll-links.bmp"), "BMP", -1);
  save(scrollArrows(true), QStringLiteral("Scroll-rechts.bmp"), "BMP", -1);
  // PNG keeps the transparent surroundings, which JPEG could not store.
  save(programIcon(), QStringLiteral("Zymatron.png"), "PNG", -1);

  return failures == 0 ? 0 : 1;
}
