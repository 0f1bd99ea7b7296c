// The program's own process (immediate end, restart, remote-session test), the client
// upgrade program, the accounting-integration and cash-register libraries, the stock
// inventory procedure and the general-ledger account codes.
#include "dklib/core/general/DkGenelU.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "platform/db/Params.h"
#include "platform/rtl/Classes.h"
#include "platform/win/Process.h"
#include "platform/win/Shell.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLibrary>
#include <QLineEdit>
#include <QRegularExpression>

#include <cstdlib>

using namespace DkGenel;

// --- The own process -------------------------------------------------------------------------

void TDkGenelCmp::ApplicationTerminate() {
  if (DkGenelMesajHooks().ApplicationTerminate)
    DkGenelMesajHooks().ApplicationTerminate();
  else
    std::_Exit(0);
}

void TDkGenelCmp::ApplicationRestart() {
  RestartOwnProgram([this] { ApplicationTerminate(); });
}

bool TDkGenelCmp::IsRemoteSession() {
  for (const char *Name : {"SSH_CONNECTION", "SSH_CLIENT", "XRDP_SESSION"})
    if (!qEnvironmentVariableIsEmpty(Name))
      return true;
  // A display of another host ("host:0"; ":0" and "unix:0" are local).
  const QString Display = qEnvironmentVariable("DISPLAY");
  const qsizetype Colon = Display.indexOf(QLatin1Char(':'));
  const QString Host = Colon < 0 ? QString() : Display.left(Colon);
  return !Host.isEmpty() && Host != QLatin1String("unix") && Host != QLatin1String("localhost");
}

// --- The client upgrade program ------------------------------------------------------------------

bool TDkGenelCmp::Z9ClientUpgradeRun(bool AInstall, const QString &AProgKod) {
  const QString Utils = UtilsDizini();
  const QString Program = Utils + QStringLiteral("Z9ClientUpgrade");
  if (!QFileInfo(Program).isFile()) {
    if (!AInstall)
      UtilMesajBilgi(_(QStringLiteral("Z9ClientUpgrade.exe bulunamadı!")), 1);
    return false;
  }
  // The code travels as one word, whatever it holds.
  const QString Code = ShellQuote(AProgKod);
  if (!AInstall) {
    ShellExec(Program, QStringLiteral("1 ") + Code);
    return true;
  }
  // Each program code is offered once.
  const QString Asked = Utils + QStringLiteral("SorZ9ClientUpgrade.txt");
  TStringList List;
  if (QFileInfo::exists(Asked))
    List.LoadFromFile(Asked);
  if (List.IndexOf(AProgKod) >= 0)
    return false;
  List.Add(AProgKod);
  List.SaveToFile(Asked);
  ShellExecuteAndWait(Program, QStringLiteral("2 ") + Code, QStringLiteral("open"));
  QFile::remove(Utils + QStringLiteral("SuccessZ9ClientUpgrade.txt"));
  // Yes/No with the question icon, the second button the default.
  return MesajYESNO(_(QStringLiteral("Zenvara 9 Client Upgrade çalıştırılsın mı?")) + QStringLiteral("\r\n") +
                        _(QStringLiteral("Zenvara 8'den program ayarları ve diğer gerekli dosyaların aktarılması "
                                         "için kullanılır.")),
                    256, 32) == 6;
}

// --- Integration and cash-register libraries ----------------------------------------------------

const TDkZEntDll::TEntry *TDkZEntDll::Entries(int &ACount) {
  static const TEntry List[] = {
      {"FaturaKaydet", &TDkZEntDll::FaturaKaydet},
      {"FaturaKaydetJ", &TDkZEntDll::FaturaKaydetJ},
      {"IrsaliyeKaydet", &TDkZEntDll::IrsaliyeKaydet},
      {"IrsaliyeKaydetJ", &TDkZEntDll::IrsaliyeKaydetJ},
      {"CariHrkKaydet", &TDkZEntDll::CariHrkKaydet},
      {"CariHrkKaydetJ", &TDkZEntDll::CariHrkKaydetJ},
      {"CariTaksitOde", &TDkZEntDll::CariTaksitOde},
      {"CariTaksitOdeJ", &TDkZEntDll::CariTaksitOdeJ},
      {"ServisRobotuMiktarGuncelle", &TDkZEntDll::ServisRobotuMiktarGuncelle},
      {"ServisRobotuMiktarGuncelleJ", &TDkZEntDll::ServisRobotuMiktarGuncelleJ},
      {"StokHrkKaydet", &TDkZEntDll::StokHrkKaydet},
      {"StokHrkKaydetJ", &TDkZEntDll::StokHrkKaydetJ},
      {"SiparisKaydet", &TDkZEntDll::SiparisKaydet},
      {"SiparisKaydetJ", &TDkZEntDll::SiparisKaydetJ},
      {"SiparisIptal", &TDkZEntDll::SiparisIptal},
      {"CariKaydet", &TDkZEntDll::CariKaydet},
      {"CariKaydetJ", &TDkZEntDll::CariKaydetJ},
      {"KasaHrkKaydet", &TDkZEntDll::KasaHrkKaydet},
      {"KasaHrkKaydetJ", &TDkZEntDll::KasaHrkKaydetJ},
      {"KasaHrkIptal", &TDkZEntDll::KasaHrkIptal},
      {"CekSenetKaydet", &TDkZEntDll::CekSenetKaydet},
      {"CekSenetKaydetJ", &TDkZEntDll::CekSenetKaydetJ},
      {"AdisyonGMEntegrasyon", &TDkZEntDll::AdisyonGMEnt},
      {"StokKaydet", &TDkZEntDll::StokKaydet},
      {"StokKaydetJ", &TDkZEntDll::StokKaydetJ},
      {"UnInstall", &TDkZEntDll::UnInstall},
      {"FaturaIptal", &TDkZEntDll::FaturaIptal},
      {"CariHrkIptal", &TDkZEntDll::CariHrkIptal},
      {"GMFisKaydet", &TDkZEntDll::GMFisKaydet},
      {"StokSayimKaydet", &TDkZEntDll::StokSayimKaydet},
      {"ServisFisKaydet", &TDkZEntDll::ServisFisKaydet},
      {"ServisFisKaydetJ", &TDkZEntDll::ServisFisKaydetJ},
      {"TeklifKaydet", &TDkZEntDll::TeklifKaydet},
      {"TeklifKaydetJ", &TDkZEntDll::TeklifKaydetJ},
      {"TeklifIptal", &TDkZEntDll::TeklifIptal},
      {"KasaTransferKaydet", &TDkZEntDll::KasaTransfer},
      {"KasaTransferKaydetJ", &TDkZEntDll::KasaTransferJ},
      {"BankaTransferKaydet", &TDkZEntDll::BankaTransfer},
      {"BankaTransferKaydetJ", &TDkZEntDll::BankaTransferJ},
      {"IrsaliyeIptal", &TDkZEntDll::IrsaliyeIptal},
      {"BasitUretimYapKaydet", &TDkZEntDll::BasitUretimYapKaydet},
      {"DepoTransferKaydet", &TDkZEntDll::DepoTransferKaydet},
      {"DepoTransferKaydetJ", &TDkZEntDll::DepoTransferKaydetJ},
      {"SevkiyatKaydet", &TDkZEntDll::SevkiyatKaydet},
      {"SevkiyatKaydetJ", &TDkZEntDll::SevkiyatKaydetJ},
      {"SevkiyatPlanYuklemeKaydet", &TDkZEntDll::SevkiyatPlanYuklemeKaydet},
  };
  ACount = int(sizeof(List) / sizeof(List[0]));
  return List;
}

namespace {

// Calls the uninstall entry, unloads the library and clears the handle.
void ReleaseLibrary(QLibrary *&AHandle, TDkDllProc AUnInstall) {
  if (!AHandle)
    return;
  if (AUnInstall)
    AUnInstall();
  AHandle->unload();
  delete AHandle;
  AHandle = nullptr;
}

void ReleaseAll(TDkZenvaraGenelCmp *ADkGenel) {
  ADkGenel->ZEntDllFree();
  ADkGenel->ekassaDllFree();
  ADkGenel->ekassaomniDllFree();
}

} // namespace

void TDkZenvaraGenelCmp::ZEntDllInit() {
  const char *File = ZenvaraVersion == ZenVrs7 ? "zenvara7ent.so" : ZenvaraVersion == ZenVrs8 ? "zenvara8ent.so"
                                                                                               : "zenvara9ent.so";
  ZEntDllFree();
  auto *Lib = new QLibrary(ProgramDizini() + QLatin1String(File));
  if (!Lib->load()) {
    delete Lib;
    UtilMesajBilgi(_(QStringLiteral("zenvaraent.dll dosyası yüklenemedi.")), 1);
    ApplicationTerminate();
    return;
  }
  TDkZEntDll Bound;
  Bound.Handle = Lib;
  int Count = 0;
  const TDkZEntDll::TEntry *Entries = TDkZEntDll::Entries(Count);
  for (int I = 0; I < Count; ++I)
    Bound.*(Entries[I].Field) = reinterpret_cast<TDkDllProc>(Lib->resolve(Entries[I].Name));
  ZEnt = Bound;
  ReleaseLibraries = ReleaseAll;
}

void TDkZenvaraGenelCmp::ZEntDllFree() {
  if (!ZEnt.Handle)
    return;
  ReleaseLibrary(ZEnt.Handle, ZEnt.UnInstall);
  ZEnt = TDkZEntDll();
}

void TDkZenvaraGenelCmp::ekassaDllFree() {
  ReleaseLibrary(ekassa.Handle, ekassa.UnInstall);
  ekassa.UnInstall = nullptr;
}

void TDkZenvaraGenelCmp::ekassaomniDllFree() {
  ReleaseLibrary(ekassaomni.Handle, ekassaomni.UnInstall);
  ekassaomni.UnInstall = nullptr;
}

// --- Stock inventory -------------------------------------------------------------------------------

void TDkZenvaraGenelCmp::ExecOMDepoEnvanteri(TDkAdQuery *Query, qint64 UserId, std::int16_t MaliyetTipi,
                                             std::int16_t KPBDVZAyir, std::int16_t SadeceMikEnv,
                                             std::int16_t AnaStokEnv, std::int16_t DonemselIst,
                                             std::int16_t DevirleriEkle, const QString &Sart, Extended KalanMiktar,
                                             const QString &Hesap, const QString &IlkTarih, const QString &SonTarih,
                                             const QString &SubeKoduSart) {
  Query->Close();
  Query->SQL()->SetText(
      QStringLiteral("EXECUTE PROCEDURE DEPO_ENVANTERI :P1,:P2,:P3,:P4,:P5,:P6,:P7,:P8,:P9,:P10,:P11,:P12,:P13;"));
  auto P = [&](const char *AName) { return Query->ParamByName(QLatin1String(AName)); };
  P("P1")->SetAsLargeInt(UserId);
  P("P2")->SetAsSmallInt(MaliyetTipi);
  P("P3")->SetAsString(QLatin1Char(' ') + Sart);
  P("P4")->SetAsFloat(double(KalanMiktar));
  P("P5")->SetAsString(Hesap);
  P("P6")->SetAsInteger(KPBDVZAyir);
  P("P7")->SetAsInteger(SadeceMikEnv);
  P("P8")->SetAsInteger(AnaStokEnv);
  P("P9")->SetAsString(QLatin1Char(' ') + IlkTarih);
  P("P10")->SetAsString(QLatin1Char(' ') + SonTarih);
  P("P11")->SetAsInteger(DonemselIst);
  P("P12")->SetAsString(QLatin1Char(' ') + SubeKoduSart);
  P("P13")->SetAsInteger(DevirleriEkle);
  Query->ExecSQL();
}

// --- General-ledger account codes ------------------------------------------------------------------

QString TDkZenvaraGenelCmp::GMHesapKoduAyikla(const QString &HesapKodu) {
  qsizetype Lead = 0;
  while (Lead < HesapKodu.size() && HesapKodu.at(Lead) == QLatin1Char(' '))
    ++Lead;
  const QString Code = HesapKodu.mid(Lead);
  QString R = Code.left(3).trimmed() + QLatin1Char(' ') + Code.mid(3).trimmed();
  static const QRegularExpression Blanks(QStringLiteral(" {2,}"));
  R.replace(Blanks, QStringLiteral(" "));
  return R.trimmed();
}

void TDkZenvaraGenelCmp::GMHesapKoduKeyPress(QWidget *Control, QChar &Key) {
  Key = CharFUpEng(Key);
  const ushort K = Key.unicode();
  const bool Allowed = K == 8 || K == 9 || K == 13 || K == ' ' || (K >= '0' && K <= '9') || (K >= 'A' && K <= 'Z');
  if (!Allowed) {
    Key = QChar();
    UtilMesajBilgi(_(QStringLiteral("Dikkat : Hesap kodunda 0-9,A-Z ve boşluk karakterini kullanabilirsiniz.")),
                   MesajTipi, Control);
    return;
  }
  if (K == ' ') {
    const QString Text = Control ? Control->property("text").toString() : QString();
    if (Text.endsWith(QLatin1Char(' ')))
      Key = QChar();
  } else if (K == 13 && Control) {
    QCoreApplication::postEvent(Control, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
  }
}
