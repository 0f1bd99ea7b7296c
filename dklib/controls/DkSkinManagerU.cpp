/*
 * Applies one workstation's stored skin settings to the inherited skin manager and opens the
 * dialog that edits them. Assigning the folder triggers a load, and the same load serves later
 * calls, since it reads the file afresh each time. GetFileName is the single source of the path.
 */
#include "dklib/controls/DkSkinManagerU.h"

#include "dklib/controls/DkSkinSettingU.h"

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/vcl/Application.h"
#include "platform/win/Machine.h"

#include <QFileInfo>

#include <memory>

TsSkinManagerDK::TsSkinManagerDK(TComponent *AOwner) : TsSkinManager(AOwner) {}

TsSkinManagerDK::~TsSkinManagerDK() = default;

void TsSkinManagerDK::SetDkGenel1(TDkGenelCmp *AValue) { FDkGenel1 = AValue; }

void TsSkinManagerDK::SetIniDizini(const QString &AValue) {
  FIniDizini = AValue;
  AyarYukle();
}

QString TsSkinManagerDK::GetFileName() const {
  // The machine as the general component names it (the registry's computer name first).
  const QString Machine = gDkGenelCmp ? gDkGenelCmp->GetMachine() : Machine::ComputerName();
  // The folder C:\Data and the machine PC1 give C:\Data\Skin_PC1.ini. Both texts go in through one
  // arg call, so a "%2" inside the folder name is not replaced.
  return QStringLiteral("%1Skin_%2.ini").arg(IncludeTrailingPathDelimiter(FIniDizini), Machine);
}

void TsSkinManagerDK::AyarYukle() {
  const QString Name = GetFileName();
  // 1. No file.
  if (!QFileInfo::exists(Name)) {
    SetActive(FDefaultActive);
    SetSkinDirectory(DefaultSkinDir());
    SetSkinName(BuiltInSkinName());
    return;
  }
  // 2. In the file's order.
  TMemIniFile Ini(Name);
  const QString S = QStringLiteral("SKIN");
  SetSkinDirectory(Ini.ReadString(S, QStringLiteral("SKINDIR"), DefaultSkinDir()));
  SetSkinName(Ini.ReadString(S, QStringLiteral("NAME"), BuiltInSkinName()));
  // A key missing from the file takes the default given here, so a file without ACTIVE switches
  // the skin off whatever DefaultActive says.
  SetActive(Ini.ReadBool(S, QStringLiteral("ACTIVE"), false));
  SetHueOffset(Ini.ReadInteger(S, QStringLiteral("HUE"), 0));
  SetSaturation(Ini.ReadInteger(S, QStringLiteral("SATURATION"), 0));
  SetExtendedBorders(Ini.ReadBool(S, QStringLiteral("EXTENDEDBORDERS"), false));
  // One key drives four switches; the dialog reads only FormShow back and relies on them being
  // equal.
  const bool Anim = Ini.ReadBool(S, QStringLiteral("WINDOWANIMATION"), false);
  AnimEffects().FormShow = Anim;
  AnimEffects().FormHide = Anim;
  AnimEffects().DialogShow = Anim;
  AnimEffects().DialogHide = Anim;
}

void TsSkinManagerDK::Customize() {
  // The pointer destroys the dialog when this method ends, also if something raises in between.
  std::unique_ptr<TDkSkinSettingF> F(CreateForm<TDkSkinSettingF>(Application));
  // Has to be set before ShowModal, because the dialog fills its controls from the manager while
  // it is being shown.
  F->SkinManager = this;
  if (FDkGenel1)
    FDkGenel1->ControlDilYukle(F.get());
  F->ShowModal();
}

QColor TsSkinManagerDK::GetSkinFont(const QString &ASection, const QColor &AColor) const {
  if (!Active())
    return AColor;
  const TColor C = SectionFontColor(ASection);
  return C == clFuchsia ? AColor : ColorToQColor(C);
}
