#pragma once
// What the general component needs of the version check: the component's settings and
// its run. The component itself (TDKSurumKontrol) belongs to the messaging library,
// which comes after the core; the program installs its maker here at start-up.
#include "platform/vcl/Component.h"

#include <QString>

#include <functional>

class TDkGenelCmp;

class TDkSurumKontrolBase : public TComponent {
public:
  explicit TDkSurumKontrolBase(TComponent *AOwner = nullptr) : TComponent(AOwner) {}
  ~TDkSurumKontrolBase() override = default;

  TDkGenelCmp *DkGenel = nullptr;
  // Caption of the window; the file of the check's last state.
  QString Caption;
  QString SaveFileName;
  QString ProgName;
  QString ProgKod;
  QString ProgVers;

  // GizliKontrol: the check runs without the window, which is shown (modally) only when
  // a newer version exists; otherwise the window is shown at once. True when a newer
  // version exists.
  virtual bool Execute(bool GizliKontrol) = 0;
};

// Makes a version-check component owned by AOwner.
using TDkSurumKontrolMaker = std::function<TDkSurumKontrolBase *(TComponent *AOwner)>;
// The installed maker (empty when none); set by the program, or a test.
TDkSurumKontrolMaker &DkSurumKontrolMaker();
