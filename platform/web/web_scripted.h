// The scripted backend in the browser: the same recording as the headless
// backend, with windows that paint into canvases of their own (not on the
// page), so a script's pictures are what the page shows.
#pragma once

#include <map>
#include <memory>

#include "platform/record/scripted_system.h"
#include "platform/web/canvas_dc.h"

class TWebScriptedSystem : public TScriptedSystem {
 public:
  explicit TWebScriptedSystem(std::ostream* out) : TScriptedSystem(out) {}

  bool SaveWindowPicture(TWindow& w, const std::string& path) override;
  bool SaveClipboardPicture(const std::string& path) override;

  void DestroyPeer(TWindow& w) override;
  std::unique_ptr<TDC> ClientDC(TWindow& w) override;
  std::unique_ptr<TBitmap> LoadPicture(const std::string& name) override;
  std::unique_ptr<TImageDC> CreateImage(int32_t width, int32_t height) override;

 protected:
  bool HasPicture(const std::string& name) override;
  // No PDF writer in the page: a print answered with a path prints nothing.
  std::unique_ptr<TExportDC> MakePrintPage(const TRect& area, const std::string& title,
                                           const std::string& path) override {
    (void)area, (void)title, (void)path;
    return nullptr;
  }

 private:
  // The window's canvas at the client size, made anew (white) on a resize.
  TCanvasDC& BackingOf(const TWindow& w);
  std::map<const TWindow*, std::unique_ptr<TCanvasDC>> Backings;
  std::map<const TWindow*, double> Scales;
};
