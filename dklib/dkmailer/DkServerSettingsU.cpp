/*
 * Sends one form field to a server and keeps the reply in memory and, when it has content, on
 * disk. IniFileName must be set, directly or through SetComponent, before Execute can write the
 * file.
 */
#include "dklib/dkmailer/DkServerSettingsU.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkmailer/DkAnalyzerServer2U.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <QUrl>

TDkServerSettings::TDkServerSettings(TComponent *AOwner)
    : TComponent(AOwner), Adres(TDkAnalyzerServer2::StatistikAdresi(QStringLiteral("log_service/getcustomsettings.php"))),
      FSonucList(std::make_unique<TStringList>()) {}

TDkServerSettings::~TDkServerSettings() = default;

void TDkServerSettings::SetComponent(TDkGenelCmp *DkGenelCmp) {
  FDkGenelCmp = DkGenelCmp;
  if (IniFileName.trimmed().isEmpty() && DkGenelCmp) {
    const QString Dizin = DkGenelCmp->DataDizini() + QStringLiteral("Ini/");
    ForceDirectories(Dizin);
    IniFileName = Dizin + QStringLiteral("ServerSettings.ini");
  }
}

QString TDkServerSettings::Execute() {
  const QString Cevap = TDkAnalyzerServer2::HttpDataTransfer(
      Adres, {QStringLiteral("aprgkodu=") + QString::fromLatin1(QUrl::toPercentEncoding(AnaPrgKodu))});
  // A blank reply still empties the list, although the file then keeps its earlier content.
  FSonucList->SetText(Cevap);
  if (!FSonucList->Text().trimmed().isEmpty() && !IniFileName.trimmed().isEmpty()) {
    // The new content replaces the old file whole.
    FSonucList->SaveToFile(IniFileName);
  }
  return Cevap;
}
