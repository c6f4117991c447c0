#include "platform/svg_dc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/sphere.h"

namespace {

// The fonts the page and the desktop draw with.
constexpr const char* kFont = "font-family=\"MS Sans Serif, sans-serif\" font-size=\"13.333\"";
constexpr const char* kLetterFont =
    "font-family=\"DejaVu Sans, sans-serif\" font-size=\"16\" font-weight=\"bold\"";
constexpr double kAscent = 11;  // of kFont, where TextOut's top-left corner puts the baseline

void Append(std::string& s, const char* format, double a) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, a);
  s += buf;
}

std::string Num(double v) {
  std::string s;
  Append(s, "%.6g", v);
  return s;
}

std::string Hex(TColor c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.R, c.G, c.B);
  return buf;
}

// A colour made lighter (factor > 1) or darker (< 1) in its value, as the
// desktop's picture does: a value past white takes saturation instead.
TColor Shade(TColor c, double factor) {
  const double r = c.R / 255.0, g = c.G / 255.0, b = c.B / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  double h = 0;
  if (mx > mn) {
    const double d = mx - mn;
    if (mx == r)
      h = std::fmod((g - b) / d + 6, 6);
    else if (mx == g)
      h = (b - r) / d + 2;
    else
      h = (r - g) / d + 4;
  }
  double s = mx > 0 ? (mx - mn) / mx : 0;
  double v = mx * factor;
  if (v > 1) {
    s = std::max(0.0, s - (v - 1));
    v = 1;
  }
  const double cc = v * s, x = cc * (1 - std::fabs(std::fmod(h, 2) - 1)), m = v - cc;
  double rr = 0, gg = 0, bb = 0;
  switch (static_cast<int>(h)) {
    case 0:
      rr = cc, gg = x;
      break;
    case 1:
      rr = x, gg = cc;
      break;
    case 2:
      gg = cc, bb = x;
      break;
    case 3:
      gg = x, bb = cc;
      break;
    case 4:
      rr = x, bb = cc;
      break;
    default:
      rr = cc, bb = x;
      break;
  }
  auto byte = [](double t) {
    return static_cast<uint8_t>(std::lround(std::clamp(t, 0.0, 1.0) * 255));
  };
  return {byte(rr + m), byte(gg + m), byte(bb + m)};
}

// The lit spot of a ball or stick: the colour lighter, and part of the way
// to white, as the screen's ball shines (a black carbon shows its spot too).
TColor Highlight(TColor c) {
  const TColor l = Shade(c, 1.6);
  auto mix = [](uint8_t v) { return static_cast<uint8_t>(std::lround(v + 0.4 * (255 - v))); };
  return {mix(l.R), mix(l.G), mix(l.B)};
}

// One code point of UTF-8 at s[i]; its length in n, or 0 when broken.
uint32_t Decode(const std::string& s, size_t i, size_t& n) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = at(i);
  n = 0;
  if (c < 0x80) return n = 1, c;
  size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  if (c >= 0xF5 || !len || i + len > s.size()) return 0;
  uint32_t cp = c & (0x3F >> (len - 1));
  for (size_t k = 1; k < len; ++k) {
    if ((at(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (at(i + k) & 0x3F);
  }
  // No overlong forms, no surrogates, nothing past the last plane.
  static const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < least[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  n = len;
  return cp;
}

}  // namespace

std::string XmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t n = 0;
    const uint32_t cp = Decode(text, i, n);
    const bool allowed = n && (cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp != 0x7F)) &&
                         cp != 0xFFFE && cp != 0xFFFF;
    if (!allowed) {
      out += "\xEF\xBF\xBD";
      i += n ? n : 1;
      continue;
    }
    switch (cp) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      // Kept as written, not folded into spaces, in an attribute.
      case '\t':
        out += "&#9;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        out.append(text, i, n);
    }
    i += n;
  }
  return out;
}

TSvgDC::TSvgDC(const TRect& area, const std::string& title, TSvgPictureOf pictureOf)
    : Title(title), PictureOf(std::move(pictureOf)) {
  const int32_t w = PictureSide(area.Width(), 1);
  const int32_t h = PictureSide(area.Height(), 1);
  Area = {area.Left, area.Top, area.Left + w, area.Top + h};
  // An SVG has no background of its own.
  Rect(Area, "#ffffff");
}

void TSvgDC::Rect(const TRect& r, const char* fill) {
  Body += "<rect x=\"" + Num(r.Left) + "\" y=\"" + Num(r.Top) + "\" width=\"" +
          Num(std::max(r.Width(), 0)) + "\" height=\"" + Num(std::max(r.Height(), 0)) +
          "\" fill=\"" + fill + "\"/>\n";
}

void TSvgDC::FillWhite(const TRect& r) { Rect(r, "#ffffff"); }

void TSvgDC::MoveTo(int32_t x, int32_t y) { Pen = {x, y}; }

// Lines lie on pixel centres, as the screen's one-pixel lines do.
void TSvgDC::LineTo(int32_t x, int32_t y) {
  Body += "<line x1=\"" + Num(Pen.X + 0.5) + "\" y1=\"" + Num(Pen.Y + 0.5) + "\" x2=\"" +
          Num(x + 0.5) + "\" y2=\"" + Num(y + 0.5) +
          "\" stroke=\"#000000\" stroke-width=\"1\" stroke-linecap=\"square\"/>\n";
  Pen = {x, y};
}

void TSvgDC::Polyline(const std::vector<TPoint>& points) {
  if (points.size() < 2) return;
  Body += "<polyline points=\"";
  for (size_t i = 0; i < points.size(); ++i)
    Body += (i ? " " : "") + Num(points[i].X + 0.5) + "," + Num(points[i].Y + 0.5);
  Body +=
      "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\" stroke-linecap=\"square\" "
      "stroke-linejoin=\"miter\"/>\n";
}

void TSvgDC::Text(double x, double y, const std::string& text, const std::string& style) {
  Body += "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" " + style +
          " fill=\"#000000\" xml:space=\"preserve\">" + XmlEscape(text) + "</text>\n";
}

void TSvgDC::TextOut(int32_t x, int32_t y, const std::string& text) {
  if (text.empty()) return;
  // An opaque background under the text is an estimate of its width: the
  // picture is for viewers whose fonts are not known here.
  if (!Transparent) Rect({x, y, x + static_cast<int32_t>(text.size()) * 7, y + 16}, "#ffffff");
  Text(x, y + kAscent, text, kFont);
}

void TSvgDC::SmallTextOut(int32_t x, int32_t y, const std::string& text) {
  if (!text.empty())
    Text(x, y + 8, text,
         "font-family=\"MS Sans Serif, sans-serif\" font-size=\"10\" font-weight=\"bold\"");
}

void TSvgDC::TextInBox(const TRect& box, const std::string& text, int32_t height) {
  if (text.empty()) return;
  Text(box.Left + box.Width() / 2.0, box.Top + box.Height() / 2.0, text,
       "font-family=\"MS Sans Serif, sans-serif\" font-size=\"" + Num(std::max(height, 1)) +
           "\" font-weight=\"bold\" text-anchor=\"middle\" dominant-baseline=\"central\"");
}

bool TSvgDC::SetTransparent(bool transparent) {
  const bool was = Transparent;
  Transparent = transparent;
  return was;
}

void TSvgDC::Disc(const TRect& r, TColor colour) {
  Body += "<ellipse cx=\"" + Num(r.Left + r.Width() / 2.0) + "\" cy=\"" +
          Num(r.Top + r.Height() / 2.0) + "\" rx=\"" + Num(std::max(r.Width(), 0) / 2.0) +
          "\" ry=\"" + Num(std::max(r.Height(), 0) / 2.0) + "\" fill=\"" + Hex(colour) + "\"";
  Body += "/>\n";
}

void TSvgDC::TranslucentLobe(TPoint base, TPoint tip, int32_t width, TColor colour, int32_t alpha) {
  if (width <= 0) return;
  std::string points;
  for (const auto& [x, y] : LobePolygon(LobeOutline(base, tip, width)))
    points += (points.empty() ? "" : " ") + Num(x) + "," + Num(y);
  Body += "<polygon points=\"" + points + "\" fill=\"" + Hex(colour) + "\"";
  if (alpha < 255) Body += " fill-opacity=\"" + Num(std::clamp(alpha, 0, 255) / 255.0) + "\"";
  Body += "/>\n";
}

std::string TSvgDC::Gradient(TColor colour) {
  std::string& id = Gradients[{colour.R, colour.G, colour.B}];
  if (!id.empty()) return id;
  id = "ball" + std::to_string(Gradients.size());
  // Lit from the upper left, darker towards the rim, as the desktop's ball.
  Defs += "<radialGradient id=\"" + id +
          "\" cx=\"0.35\" cy=\"0.3\" r=\"0.75\" fx=\"0.35\" fy=\"0.3\">"
          "<stop offset=\"0\" stop-color=\"" +
          Hex(Highlight(colour)) + "\"/><stop offset=\"0.6\" stop-color=\"" + Hex(colour) +
          "\"/><stop offset=\"1\" stop-color=\"" + Hex(Shade(colour, 1 / 1.6)) +
          "\"/></radialGradient>\n";
  return id;
}

void TSvgDC::Sphere(const TRect& r, TColor colour) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  const std::string id = Gradient(colour);
  Body += "<ellipse cx=\"" + Num(r.Left + r.Width() / 2.0) + "\" cy=\"" +
          Num(r.Top + r.Height() / 2.0) + "\" rx=\"" + Num(r.Width() / 2.0 - 0.5) + "\" ry=\"" +
          Num(r.Height() / 2.0 - 0.5) + "\" fill=\"url(#" + id + ")\" stroke=\"" +
          Hex(SphereOutline(colour)) + "\" stroke-width=\"1\"/>\n";
}

void TSvgDC::Stick(TPoint a, TPoint b, int32_t width, TColor colour) {
  const double dx = b.X - a.X, dy = b.Y - a.Y, length = std::hypot(dx, dy);
  if (width <= 0 || length <= 0) return;
  // Across the stick, lit from the upper left as the ball: the gradient
  // runs from the side nearer the light to the other.
  double nx = -dy / length, ny = dx / length;
  if (nx * -0.45 + ny * -0.55 < 0) nx = -nx, ny = -ny;
  const double h = width / 2.0 - 0.5;
  const std::string id = "stick" + std::to_string(++Sticks);
  const double mx = (a.X + b.X) / 2.0, my = (a.Y + b.Y) / 2.0;
  Defs += "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" +
          Num(mx + nx * h) + "\" y1=\"" + Num(my + ny * h) + "\" x2=\"" + Num(mx - nx * h) +
          "\" y2=\"" + Num(my - ny * h) + "\"><stop offset=\"0\" stop-color=\"" +
          Hex(Shade(colour, 1 / 1.3)) + "\"/><stop offset=\"0.3\" stop-color=\"" +
          Hex(Highlight(colour)) + "\"/><stop offset=\"1\" stop-color=\"" +
          Hex(Shade(colour, 1 / 1.6)) + "\"/></linearGradient>\n";
  auto corner = [&](double x, double y) { return Num(x) + "," + Num(y) + " "; };
  Body += "<polygon points=\"" + corner(a.X + nx * h, a.Y + ny * h) +
          corner(b.X + nx * h, b.Y + ny * h) + corner(b.X - nx * h, b.Y - ny * h) +
          corner(a.X - nx * h, a.Y - ny * h) + "\" fill=\"url(#" + id + ")\" stroke=\"" +
          Hex(SphereOutline(colour)) + "\" stroke-width=\"1\"/>\n";
}

void TSvgDC::DrawBitmap(const TBitmap& picture, int32_t x, int32_t y) {
  const TSvgPicture p = PictureOf ? PictureOf(picture) : TSvgPicture{};
  const int32_t w = picture.Width(), h = picture.Height();
  switch (p.Face) {
    case TPictureFace::Letters:
      // The symbol on the cell's white, bold, centred, as the screen draws it.
      Rect({x, y, x + w, y + h}, "#ffffff");
      Text(x + w / 2.0, y + h / 2.0, p.Letters,
           std::string(kLetterFont) +
               " text-anchor=\"middle\" dominant-baseline=\"central\" textLength=\"" +
               Num(std::min<double>(12, 6.0 * static_cast<double>(p.Letters.size()))) +
               "\" lengthAdjust=\"spacingAndGlyphs\"");
      return;
    case TPictureFace::Dot:
      Body += "<circle cx=\"" + Num(x + w / 2.0) + "\" cy=\"" + Num(y + h / 2.0) +
              "\" r=\"1.7\" fill=\"#000000\"/>\n";
      return;
    case TPictureFace::Blank:
      Rect({x, y, x + w, y + h}, "#ffffff");
      return;
    case TPictureFace::Pixels:
      if (p.Href.empty()) return;  // a picture this device cannot see into
      Body += "<image x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) +
              "\" height=\"" + Num(h) + "\" href=\"" + XmlEscape(p.Href) + "\"/>\n";
      return;
  }
}

void TSvgDC::BlockCopy(int32_t x, int32_t y, int32_t w, int32_t h, const TDC& source, int32_t sx,
                       int32_t sy) {
  // Only the screen's contexts are copied from; an export redraws instead.
  (void)x, (void)y, (void)w, (void)h, (void)source, (void)sx, (void)sy;
}

bool TSvgDC::Finish() {
  if (!Finished) {
    Finished = true;
    std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
        Num(Area.Width()) + "\" height=\"" + Num(Area.Height()) + "\" viewBox=\"" + Num(Area.Left) +
        " " + Num(Area.Top) + " " + Num(Area.Width()) + " " + Num(Area.Height()) + "\">\n<title>" +
        XmlEscape(Title) + "</title>\n<desc>Lewis structure</desc>\n";
    if (!Defs.empty()) doc += "<defs>\n" + Defs + "</defs>\n";
    doc += Body + "</svg>\n";
    Out.assign(doc.begin(), doc.end());
  }
  return !Out.empty();
}
