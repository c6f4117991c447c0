/*
 * Keeps one canvas per window, made on first use and held until DestroyPeer. ClientDC and
 * SaveWindowPicture draw through contexts that borrow its handle, so pixels outlast each context.
 */
#include "platform/web/web_scripted.h"

#include "platform/web/xpm.h"

TCanvasDC& TWebScriptedSystem::BackingOf(const TWindow& w) {
  auto& b = Backings[&w];
  const TRect r = ClientSize();
  // A changed pixel ratio also forces a new canvas; handles borrowed from the old one must not be
  // used afterwards.
  if (!b || b->Width() != std::max(r.Width(), 1) || b->Height() != std::max(r.Height(), 1) ||
      Scales[&w] != PixelRatio()) {
    b = std::make_unique<TCanvasDC>(r.Width(), r.Height(), PixelRatio());
    Scales[&w] = PixelRatio();
  }
  return *b;
}

void TWebScriptedSystem::DestroyPeer(TWindow& w) {
  // The maps are keyed by address, so a later window at the same address would otherwise inherit
  // this canvas.
  Backings.erase(&w);
  Scales.erase(&w);
  TScriptedSystem::DestroyPeer(w);
}

std::unique_ptr<TDC> TWebScriptedSystem::ClientDC(TWindow& w) {
  TCanvasDC& b = BackingOf(w);
  return std::make_unique<TCanvasDC>(b.Handle(), b.Width(), b.Height());
}

std::unique_ptr<TBitmap> TWebScriptedSystem::LoadPicture(const std::string& name) {
  return LoadCanvasPicture(name);
}

std::unique_ptr<TImageDC> TWebScriptedSystem::CreateImage(int32_t width, int32_t height) {
  return std::make_unique<TCanvasDC>(width, height, PixelRatio());
}

bool TWebScriptedSystem::HasPicture(const std::string& name) {
  return ResourcePicture(name) != nullptr;
}

bool TWebScriptedSystem::SaveWindowPicture(TWindow& w, const std::string& path) {
  TCanvasDC& b = BackingOf(w);
  const TRect r = ClientSize();
  {
    // A fresh context starts with its own pen, origin and transparency, whatever earlier drawing
    // left set.
    TCanvasDC dc(b.Handle(), b.Width(), b.Height());
    dc.FillWhite(r);
    w.Paint(dc, true, r);
  }
  return SaveCanvasPng(b.Handle(), path);
}

bool TWebScriptedSystem::SaveClipboardPicture(const std::string& path) {
  // An empty clipboard gives a null cast, hence false.
  const auto* picture = dynamic_cast<const TCanvasBitmap*>(Clipboard());
  return picture && SaveCanvasPng(picture->Handle, path);
}
