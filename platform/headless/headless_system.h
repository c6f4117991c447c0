// The headless window system: the recording system of tests and
// tarvik-replay, with windows that paint into images through the same
// device contexts as the real program.
#pragma once

#include <QImage>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "platform/record/scripted_system.h"

class THeadlessSystem : public TScriptedSystem {
 public:
  // Effects go to out; pass nullptr to record nothing.
  explicit THeadlessSystem(std::ostream* out);
  ~THeadlessSystem() override;

  // The window's picture as the screen would show it after a full repaint.
  QImage PaintWindow(TWindow& w);
  // What has been drawn on the window so far through ClientDC and paints.
  const QImage& Backing(TWindow& w);

  bool SaveWindowPicture(TWindow& w, const std::string& path) override;
  bool SaveClipboardPicture(const std::string& path) override;

  // ---- TWindowSystem: painting
  void CreatePeer(TWindow& w) override;
  void DestroyPeer(TWindow& w) override;
  void ShowWindow(TWindow& w, bool show) override;
  std::unique_ptr<TDC> ClientDC(TWindow& w) override;
  std::unique_ptr<TBitmap> LoadPicture(const std::string& name) override;
  std::unique_ptr<TImageDC> CreateImage(int32_t width, int32_t height) override;
  std::unique_ptr<TExportDC> CreatePicture(TPictureKind kind, const TRect& area, int32_t scale,
                                           const std::string& title) override;

 protected:
  bool HasPicture(const std::string& name) override;
  std::unique_ptr<TExportDC> MakePrintPage(const TRect& area, const std::string& title,
                                           const std::string& path) override;

 private:
  struct TPeer {
    QImage Backing;
    bool Visible = false;
  };
  TPeer& PeerOf(const TWindow& w);

  std::map<const TWindow*, std::unique_ptr<TPeer>> Peers;
};
