// The usage statistics of the main form: the uploader made at the first sign-in, the
// collector set up after every one, and the two events of the uploader.
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkStorageU.h"
#include "dklib/dkmailer/DkAnalyzerClient2U.h"
#include "dklib/dkmailer/DkAnalyzerGenelU.h"
#include "dklib/dkmailer/DkAnalyzerServer2U.h"
#include "dklib/dkmailer/DkServerSettingsU.h"
#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/common/DkEStateCustomerQueryOtelU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"

#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <QSysInfo>

#include <memory>

using namespace DkAnalyzerGenelU;

namespace {

// The default covers three cases: no settings storage, a setting that is absent, and a text that
// is not a boolean. So a workstation without a storage counts as the server ("SERVER" defaults to
// true) and reports "AKBS_KULLAN" as off.
bool AyarBool(TDkStorage *AAyar, const char *AName, bool ADefault) {
  if (!AAyar)
    return ADefault;
  return StrToBoolDef(AAyar->GetStoredValue(QString::fromLatin1(AName)).toString(), ADefault);
}

} // namespace

// Needs an open main connection. An uploader that already exists is kept, so repeated calls change
// nothing.
void TAnaF::AnalyzerServerOlustur() {
  if (DkAnalyzerServer || !D_Genel || !D_Genel->Ana_DB || !D_Genel->Ana_DB->Connected())
    return;
  try {
    auto *S = new TDkAnalyzerServer2(this);
    // Stored before the setup below, so that both handlers can delete a half-made uploader through
    // the field.
    DkAnalyzerServer = S;
    S->SetComponent(gDkZenvaraGenel, D_Genel->Ana_DB, gDkZenvaraGenel->LoginUserName);
    // Only the workstation that works as the server sends.
    S->SetActive(AyarBool(FSAyar, "SERVER", true));
    S->OnSendData = [this](TObject *Sender) { AnalyzerSendData(Sender); };
    S->AnaPrgKodu = ProgramKodu();
    S->OnGetSettingsChange = [this](TObject *Sender) { OnGetServerSettings(Sender); };
  } catch (const EAbort &) {
    delete DkAnalyzerServer;
    DkAnalyzerServer = nullptr;
    throw;
  } catch (const std::exception &) {
    // The program goes on without statistics.
    delete DkAnalyzerServer;
    // The null field makes AnalyzerClientAyarla return at once and lets a later call here try
    // again.
    DkAnalyzerServer = nullptr;
  }
}

// Must follow AnalyzerServerOlustur: without an uploader it returns and leaves the collector's
// user and switches as they were.
void TAnaF::AnalyzerClientAyarla() {
  if (!DkAnalyzerServer || !DkAnalyzerClient)
    return;
  // What the previous user's session collected is written under that user.
  if (DkAnalyzerClient->CollectedCount() > 0 && DkAnalyzerClient->UserName() != gDkZenvaraGenel->LoginUserName) {
    try {
      DkAnalyzerClient->ExportToTable();
    } catch (const EAbort &) {
      throw;
    } catch (const std::exception &) {
    }
  }
  // Set only now, because the comparison above needs the previous name. A failed export, unless it
  // is an abort, does not hold this up.
  DkAnalyzerClient->SetUserName(gDkZenvaraGenel->LoginUserName);
  // An inactive uploader sends nothing: nothing is collected for it either.
  const bool Aktif = DkAnalyzerServer->Active();
  // Both switches go off with the uploader, which also makes SetAnalyzer return before it opens
  // the table.
  DkAnalyzerClient->SetCounter(Aktif && DkAnalyzerServer->Counter());
  DkAnalyzerClient->SetUnique(Aktif && DkAnalyzerServer->Unique());
  if (DkAnalyzerClient->Counter() || DkAnalyzerClient->Unique())
    AnalyzerTekilDegerler();
}

void TAnaF::AnalyzerTekilDegerler() {
  if (!DkAnalyzerClient || !DkAnalyzerClient->Unique())
    return;
  // One block covers all the values: an exception while reading the integrator also skips the word
  // size and AKBS.
  try {
    // The e-invoice integrator, while e-invoices are in use.
    if (Integrator && Integrator->IntegratorType != DkEGenelU::IT_None && D_Genel && D_Genel->Ayar_Ds) {
      if (!D_Genel->Ayar_Ds->Active())
        D_Genel->Ayar_Ds->Open();
      if (D_Genel->Ayar_Ds->FieldByName(QStringLiteral("EFATURA_KULLAN"))->AsInteger() == 1) {
        // Kinds other than these three log no integrator value.
        switch (Integrator->IntegratorType) {
        case DkEGenelU::IT_DTP:
          DkAnalyzerClient->AddLogUnique(UT_efaturaEntegrator, QStringLiteral("DTP"));
          break;
        case DkEGenelU::IT_EDM:
          DkAnalyzerClient->AddLogUnique(UT_efaturaEntegrator, QStringLiteral("EDM"));
          break;
        case DkEGenelU::IT_IZIBIZ:
          DkAnalyzerClient->AddLogUnique(UT_efaturaEntegrator, QStringLiteral("IZIBIZ"));
          break;
        default:
          break;
        }
      }
    }
    // The system's word size.
    const bool Bit64 = gDkZenvaraGenel->Is64BitOS() || QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
    // Either test is enough: "x86_64" contains "64" and gives "64", while "i386" gives "32" unless
    // Is64BitOS says otherwise.
    DkAnalyzerClient->AddLogUnique(UT_winBitOs, Bit64 ? QStringLiteral("64") : QStringLiteral("32"));
    DkAnalyzerClient->AddLogUniqueB(QStringLiteral("AKBS"),
                                    AyarBool(FSAyar, "AKBS_KULLAN", false) ? QStringLiteral("1") : QStringLiteral("0"));
  } catch (const EAbort &) {
    throw;
  } catch (const std::exception &) {
  }
}

// Handler of the uploader's OnSendData. It adds to the uploader directly, so the collector's
// Unique switch has no effect here.
void TAnaF::AnalyzerSendData(TObject *) {
  if (!DkAnalyzerServer)
    return;
  try {
    DkAnalyzerServer->AddUniqueLog(ProgramKodu(), QStringLiteral("WIN_VERSION"), QSysInfo::kernelVersion());
    // Every lowercase "s" is dropped, so a version text like "s1.2" would go out as "1.2".
    DkAnalyzerServer->AddUniqueLog(ProgramKodu(), QStringLiteral("PRG_VERSION"),
                                   QString(ProgramSurumu()).remove(QLatin1Char('s')));
  } catch (const std::exception &) {
  }
}

void TAnaF::OnGetServerSettings(TObject *) {
  if (!DkAnalyzerServer)
    return;
  auto S = std::make_unique<TDkServerSettings>(this);
  S->SetComponent(gDkZenvaraGenel);
  // The form gets the same program code the uploader was given, before Execute runs.
  S->AnaPrgKodu = DkAnalyzerServer->AnaPrgKodu;
  S->Execute();
}

// Relies on the switches AnalyzerClientAyarla has set, so it has to run after it.
void TAnaF::SetAnalyzer() {
  if (!DkAnalyzerClient || !(DkAnalyzerClient->Counter() || DkAnalyzerClient->Unique()))
    return;
  try {
    DkAnalyzerClient->CreateAndOpenTable();
    // With only the counter on, this call returns without logging anything.
    AnalyzerTekilDegerler();
  } catch (const EAbort &) {
    throw;
  } catch (const std::exception &) {
  }
}
