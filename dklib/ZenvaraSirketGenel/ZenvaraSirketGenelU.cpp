/*
 * Runs the sign-in, company-choice and company-search dialogs as modal forms and passes questions
 * about the company register on to D_Sirket. SetComponent has to come before the first two, since
 * both return false while DkGenel is null. Each run makes a fresh form, has FileSearch translate
 * it when there is one, and keeps a pointer to it in a member while it shows. The active choice
 * lives in the base class, which also makes the database names.
 */
#include "dklib/ZenvaraSirketGenel/ZenvaraSirketGenelU.h"

#include "dklib/ZenvaraSirketGenel/A_ZSGSirketAramaU.h"
#include "dklib/ZenvaraSirketGenel/D_ZSGSirketU.h"
#include "dklib/ZenvaraSirketGenel/K_ZSGPassWord8U.h"
#include "dklib/ZenvaraSirketGenel/K_ZSGPassWord9U.h"
#include "dklib/ZenvaraSirketGenel/K_ZSGPassWordU.h"
#include "dklib/ZenvaraSirketGenel/K_ZSGSirketSec9U.h"
#include "dklib/ZenvaraSirketGenel/K_ZSGSirketSecU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/FileSearchU.h"
#include "dklib/core/util/SabitlerU.h"
#include "platform/db/Fields.h"
#include "platform/ui/StdCtrls.h"

#include <memory>

using namespace DkGenel;

TZenvaraSirketGenel::TZenvaraSirketGenel(TComponent *AOwner) : TZenvaraSirketGenelBase(AOwner) {
  SetName(QStringLiteral("DkZSG"));
  // Made with this component as its owner; the methods below use it without a null check.
  D_Sirket = new TD_ZSGSirket(this);
  D_Sirket->DkZSG = this;
}

TZenvaraSirketGenel::~TZenvaraSirketGenel() {
  // No reconnection once the component goes.
  BaglantiyiKapat();
}

void TZenvaraSirketGenel::SetComponent(TDkGenelCmp *AAsGenel, const QString &AProgramKodu,
                                       const QString &AYetkiAdi_VT_Islem, bool ARequiredVersionCont,
                                       TFileSearch *AFileSearch, const QString &AYetkiAdi_KaydDegs,
                                       const QString &ASetupFileName, const QString &AKPYetkiAdi,
                                       const QString &AProgramAdi, bool ASubeSecimiYap, const QString &AExeDirName) {
  // The two overloads take their strings in different orders, and the compiler cannot notice a
  // swap. A core that is not a TDkZenvaraGenelCmp becomes null in the cast.
  TZenvaraSirketGenelBase::SetComponent(dynamic_cast<TDkZenvaraGenelCmp *>(AAsGenel), AProgramKodu, AExeDirName,
                                        ASubeSecimiYap, AKPYetkiAdi, ASetupFileName, AYetkiAdi_KaydDegs,
                                        ARequiredVersionCont, AYetkiAdi_VT_Islem);
  FileSearch = AFileSearch;
  ProgramAdi = AProgramAdi;
}

bool TZenvaraSirketGenel::ExecutePasswordForm(int AMode) {
  if (!DkGenel)
    return false;
  if (gSabitler)
    gSabitler->IsLogin = false;
  std::unique_ptr<TK_ZSGPasswordBaseF> F;
  // Unknown generations get the form of version 9 here, whereas ExecuteSirketSecForm takes its
  // version 9 form for ZenVrs9 alone.
  switch (DkGenel->ZenvaraVersion) {
  case ZenVrs7:
    F = std::make_unique<TK_ZSGPasswordF>(this);
    break;
  case ZenVrs8:
    F = std::make_unique<TK_ZSGPassWord8F>(this);
    break;
  default:
    F = std::make_unique<TK_ZSGPassWord9F>(this);
    break;
  }
  F->DkZSG = this;
  // Set before the translation, so K_PasswordF() already answers while the language file is
  // applied.
  FK_PasswordF = F.get();
  if (FileSearch)
    FileSearch->DilDosyasiYukle(F.get(), true);
  F->ProgramIlk = AMode == 1;
  if (DkGenel->ZorlaOturumKapat())
    DkGenel->SetZorlaOturumKapat(false);
  const bool Tamam = F->ShowModal() == mrOk;
  FK_PasswordF = nullptr;
  F.reset();
  // IsLogin was cleared at the start and takes the result only after the form is gone, so an
  // exception out of ShowModal leaves it false.
  if (gSabitler)
    gSabitler->IsLogin = Tamam;
  return Tamam;
}

bool TZenvaraSirketGenel::ExecuteSirketSecForm() { return ExecuteSirketSecForm(false, QString()); }

bool TZenvaraSirketGenel::ExecuteSirketSecForm(bool ADigerSirketSec, const QString &ATitle) {
  if (!DkGenel)
    return false;
  std::unique_ptr<TK_ZSGSirketSecF> F;
  if (DkGenel->ZenvaraVersion == ZenVrs9)
    F = std::make_unique<TK_ZSGSirketSec9F>(this);
  else
    F = std::make_unique<TK_ZSGSirketSecF>(this);
  F->DigerSirketSec = ADigerSirketSec;
  F->Bagla(this);
  if (FileSearch)
    FileSearch->DilDosyasiYukle(F.get(), true);
  // After the translation, which could otherwise replace the caller's title.
  if (!ATitle.isEmpty())
    F->LabelBaslik->SetCaption(ATitle);
  K_SirketSecF = F.get();
  const bool Tamam = F->ShowModal() == mrOk;
  K_SirketSecF = nullptr;
  return Tamam;
}

qint64 TZenvaraSirketGenel::ExecuteSirketAraForm() {
  auto F = std::make_unique<TA_ZSGSirketAramaF>(this);
  F->Bagla(this);
  if (DkGenel && DkGenel->DBIsUnicode())
    DkGenel->FieldToUnicode(F.get(), false);
  if (FileSearch)
    FileSearch->DilDosyasiYukle(F.get(), true);
  Aktar = 0;
  A_SirketAraF = F.get();
  F->ShowModal();
  A_SirketAraF = nullptr;
  // Read while F still exists. ShowModal's result is not looked at, so the 0 of a cancelled search
  // has to come from the form's own Aktar.
  return F->Aktar;
}

bool TZenvaraSirketGenel::GetDatabaseAlias(const QString &AAliasPattern, const QString &AModule,
                                           QString &ADatabaseName) {
  // Without a third argument the base takes the active company. ADatabaseName is overwritten even
  // when the result is false, and is then empty.
  ADatabaseName = TZenvaraSirketGenelBase::GetDatabaseAlias(AAliasPattern, AModule);
  return !ADatabaseName.isEmpty();
}

bool TZenvaraSirketGenel::YetkiVar(const QString &AYetkiAdi) const {
  return DkGenel && DkGenel->YetkiKontrol(AYetkiAdi, true);
}

TDkAdConnection *TZenvaraSirketGenel::Sirket_DB() const { return D_Sirket->Sirket_DB; }

QString TZenvaraSirketGenel::SirketKisaAdi() const {
  TField *F = D_Sirket->Sirket_Q->Active() ? D_Sirket->Sirket_Q->FindField(QStringLiteral("KISA_ADI")) : nullptr;
  return F ? F->AsString() : QString();
}

// The stored active choice, not the register's current record: unlike SirketKisaAdi it does not
// change when the register moves.
QString TZenvaraSirketGenel::SirketKodu() const { return AktifSirketKodu; }

void TZenvaraSirketGenel::AktifSirketiSec() { D_Sirket->AktifSirketiSec(); }

QString TZenvaraSirketGenel::DefDizaynDizini() const {
  TField *F = D_Sirket->Sirket_Q->Active() ? D_Sirket->Sirket_Q->FindField(QStringLiteral("RAPOR_DIZINI")) : nullptr;
  // A folder of blanks alone counts as empty and gives the core's default; any other value is
  // returned as stored, outer blanks included.
  if (F && !F->AsString().trimmed().isEmpty())
    return F->AsString();
  return DkGenel ? DkGenel->DefDizaynDizini() : QString();
}

void TZenvaraSirketGenel::SonCalismaYiliKontrol() { D_Sirket->SonCalismaYiliKontrol(); }

void TZenvaraSirketGenel::PersonelYetkiYukle() { D_Sirket->PersonelYetkiYukle(); }

bool TZenvaraSirketGenel::LocateCurrentAccountant() { return D_Sirket->LocateCurrentAccountant(); }

QObject *TZenvaraSirketGenel::K_PasswordF() const { return FK_PasswordF.data(); }
