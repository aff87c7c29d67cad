// Drawing into a window's canvas: tools, clipping, rectangles, lines,
// text, icons and scrolling; fonts and their metrics.
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include "ui/kit/kit_internal.h"

namespace kit {

namespace detail {

// Turns the kit's colours, pens, fonts and icons into Qt objects and draws with them into a
// window's canvas image. The setters only store state in the window's record; each draw call then
// goes through paint, which applies that state, runs the operation and has the widget show the
// area it returns. scroll_rect works on the canvas directly and marks what it uncovers for
// redrawing. A handle without a record draws nothing and reads as default values. Colours lose
// their top byte here: 0x01FF0000 becomes FF0000.
QColor qcolour(Colour c) { return QColor::fromRgb(c & 0xFFFFFF); }

QFont qfont(const Font& f) {
  bool fixed = f.family == "fixed";
  QFont q(QString::fromStdString(fixed ? "DejaVu Sans Mono" : f.family));
  // The hint and fixed pitch steer Qt towards another monospaced font if the named one is not
  // installed.
  if (fixed) {
    q.setStyleHint(QFont::TypeWriter);
    q.setFixedPitch(true);
  }
  q.setPointSize(std::max(1, f.size));
  q.setBold(f.style & kBold);
  q.setItalic(f.style & kItalic);
  return q;
}

QPixmap icon_pixmap(int number) {
  const res::Icon* icon = find_icon(number);
  if (!icon || static_cast<int>(icon->rows.size()) != icon->height) return QPixmap();
  QImage image(icon->width, icon->height, QImage::Format_ARGB32);
  // A new QImage has undefined pixels. The fill also covers the rest of a row shorter than the
  // width, where the inner loop stops at the terminating zero.
  image.fill(Qt::transparent);
  for (int y = 0; y < icon->height; ++y)
    for (int x = 0; x < icon->width && icon->rows[y][x]; ++x) {
      int c = res::icon_colour(icon->rows[y][x]);
      // The format has an alpha channel; without the FF on top the pixel would be invisible.
      if (c >= 0) image.setPixel(x, y, 0xFF000000u | static_cast<unsigned>(c));
    }
  return QPixmap::fromImage(image);
}

namespace {


QPen qpen(const Pen& pen) {
  if (pen.pattern == PenPattern::Hollow) return QPen(Qt::NoPen);
  QPen q(qcolour(pen.colour), std::max(1, pen.width), pen.pattern == PenPattern::Dotted ? Qt::DotLine : Qt::SolidLine,
         Qt::SquareCap, Qt::MiterJoin);
  return q;
}

// Runs one drawing operation on the canvas with the window's tools and
// clip, then shows the area it names.
template <class Draw>
void paint(Window win, Draw draw) {
  WinRec* r = rec(win);
  if (!r || r->canvas.isNull()) return;
  QPainter p(&r->canvas);
  if (r->clipped) p.setClipRect(qrect(r->clip));
  // This mode inverts the source and XORs it with the canvas. Black therefore flips every colour
  // bit, F8F8F0 to 07070F, and a second draw flips them back.
  if (r->tools.mode == DrawMode::Xor) p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  p.setFont(qfont(r->font));
  QRect area = draw(p, *r);
  p.end();
  // The margin of 2 covers pen width and glyph edges that reach past the named area. update only
  // schedules the repaint.
  if (r->client) r->client->update(area.adjusted(-2, -2, 2, 2));
}

}  // namespace

}  // namespace detail

using detail::rec;
using detail::WinRec;

Tools default_tools() { return Tools{}; }

void set_tools(Window win, const Tools& t) {
  if (WinRec* r = rec(win)) r->tools = t;
}

Tools tools(Window win) {
  WinRec* r = rec(win);
  return r ? r->tools : default_tools();
}

void set_clip(Window win, const Rect* rect) {
  WinRec* r = rec(win);
  if (!r) return;
  // A null pointer just switches clipping off; a rectangle is copied, so the caller's need not
  // live on.
  r->clipped = rect != nullptr;
  if (rect) r->clip = *rect;
}

void draw_rect(Window win, const Rect& rect) {
  detail::paint(win, [&](QPainter& p, WinRec& r) {
    QRect q = detail::qrect(rect);
    const Tools& t = r.tools;
    int pw = t.pen.pattern == PenPattern::Hollow ? 0 : std::max(1, t.pen.width);
    // The brush fills inside the frame, so the two never overlap (which
    // would undo each other in XOR mode).
    if (t.brush.pattern != BrushPattern::Hollow) {
      Qt::BrushStyle style = t.brush.pattern == BrushPattern::CrossHatch ? Qt::DiagCrossPattern : Qt::SolidPattern;
      p.fillRect(q.adjusted(pw, pw, -pw, -pw), QBrush(detail::qcolour(t.brush.colour), style));
    }
    if (pw > 0) {
      p.setPen(detail::qpen(t.pen));
      p.setBrush(Qt::NoBrush);
      // drawRect with a 1 pixel pen covers one pixel more than the width it is given. For a
      // rectangle 10 wide and a pen of 1 it gets width 9 and strokes columns 0 and 9, while the
      // fill takes 1 to 8.
      p.drawRect(q.adjusted(pw / 2, pw / 2, -(pw + 2) / 2, -(pw + 2) / 2));
    }
    return q;
  });
}

void draw_line(Window win, Point from, Point to) {
  detail::paint(win, [&](QPainter& p, WinRec& r) {
    p.setPen(detail::qpen(r.tools.pen));
    p.drawLine(from.x, from.y, to.x, to.y);
    return QRect(QPoint(from.x, from.y), QPoint(to.x, to.y)).normalized();
  });
}

void draw_text(Window win, int x, int baseline, const std::string& text) {
  detail::paint(win, [&](QPainter& p, WinRec& r) {
    QString t = QString::fromStdString(text);
    QFontMetrics fm(p.font());
    // The baseline is not the top of the text: the box starts one ascent above it and ends one
    // descent below.
    QRect box(x, baseline - fm.ascent(), fm.horizontalAdvance(t), fm.ascent() + fm.descent());
    if (r.tools.opaque_text) p.fillRect(box, detail::qcolour(r.tools.back));
    p.setPen(detail::qcolour(r.tools.fore));
    p.drawText(QPoint(x, baseline), t);
    return box;
  });
}

void draw_icon(Window win, int x, int y, int icon) {
  QPixmap pixmap = detail::icon_pixmap(icon);
  // An unknown icon number or one with a wrong row count ends here.
  if (pixmap.isNull()) return;
  detail::paint(win, [&](QPainter& p, WinRec&) {
    p.drawPixmap(x, y, pixmap);
    return QRect(QPoint(x, y), pixmap.size());
  });
}

void scroll_rect(Window win, const Rect& rect, int dx, int dy) {
  WinRec* r = rec(win);
  if (!r || r->canvas.isNull()) return;
  QRect q = detail::qrect(rect) & r->canvas.rect();
  if (q.isEmpty() || (dx == 0 && dy == 0)) return;
  // Copied first because source and target overlap when the shift is smaller than the rectangle.
  QImage part = r->canvas.copy(q);
  {
    QPainter p(&r->canvas);
    // Pixels moved past the rectangle's edge are dropped, not drawn over their neighbours.
    p.setClipRect(q);
    p.drawImage(q.topLeft() + QPoint(dx, dy), part);
  }
  // What was waiting to be drawn moves with the pixels.
  QRegion inside = r->pending & q;
  // Areas outside the rectangle stay pending as they are; those inside move along and are cut at
  // its edge.
  r->pending = (r->pending - q) + (inside.translated(dx, dy) & q);
  if (r->client) r->client->update(q);
  // Scrolling a 50 high rectangle at y 0 by dy -10 leaves rows 40 to 49 to redraw.
  detail::invalidate(r, QRegion(q) - QRegion(q.translated(dx, dy)));
}

// ----------------------------------------------------------------- fonts

void win_set_font(Window win, const Font& font) {
  if (WinRec* r = rec(win)) r->font = font;
}

Font win_font(Window win) {
  WinRec* r = rec(win);
  return r ? r->font : Font{};
}

FontMetrics font_metrics(Window win) {
  QFontMetrics fm(detail::qfont(win_font(win)));
  return {fm.leading(), fm.ascent(), fm.descent()};
}

int text_width(Window win, const std::string& text) {
  return QFontMetrics(detail::qfont(win_font(win))).horizontalAdvance(QString::fromStdString(text));
}

// QFontInfo describes the font Qt actually matched, which can differ from the family asked for.
std::string font_real_family(const Font& font) { return QFontInfo(detail::qfont(font)).family().toStdString(); }

}  // namespace kit
