// The main form's part in the program server: the staff check of a client's login, the
// link notices of a client workstation, and a client's answer to the restore notice.
#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkStorageU.h"
#include "dklib/core/util/UtilsU.h"
#include "dklib/dkmailer/DkNotify.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Application.h"

std::int16_t SonClientDurumu = 0;

void TAnaF::DkKPassword1ClientUserControlEvent(const QString &UserName, const QString &UserPass, QString &BLPERKODU,
                                               QString &YETKILER) {
  // An active staff member whose user name and password digest match (the digest as
  // stored, in either case).
  BLPERKODU = QStringLiteral("0");
  YETKILER.clear();
  if (!D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  try {
    TDkAdQuery Q;
    Q.SetConnection(D_Genel->Ana_DB);
    Q.SQL()->SetText(QStringLiteral("SELECT FIRST 1 BLPERKODU FROM PERSONEL WHERE USERNAME = :USERNAME AND "
                                    "UPPER(USERPWD) = :USERPWD AND DURUMU = 1 ORDER BY BLPERKODU"));
    Q.ParamByName(QStringLiteral("USERNAME"))->SetAsString(UserName);
    Q.ParamByName(QStringLiteral("USERPWD"))->SetAsString(TUtils::MD5(UserPass).toUpper());
    Q.Open();
    if (!Q.IsEmpty())
      BLPERKODU = Q.Fields().Fields(0)->AsString();
    Q.Close();
  } catch (const Exception &) {
    // A database error refuses the login.
    BLPERKODU = QStringLiteral("0");
  }
}

void TAnaF::DkKPassword1ClientState(int State) {
  if (DkKPassword1->GelenAyarlarData.ServerCalisma || DkKPassword1->K_Password())
    return;
  if (!FSAyar || !StrToBoolDef(FSAyar->GetStoredValue(QStringLiteral("SMESAJ")).toString(), false))
    return;
  QString Metin;
  if (State == 8 && SonClientDurumu != 8)
    Metin = QStringLiteral("Server makineye ulaşılamıyor yada program kapatıldı.");
  else if (State == 3 && SonClientDurumu != 3)
    Metin = QStringLiteral("Server program ile bağlantı kuruldu.");
  if (Metin.isEmpty())
    return;
  SonClientDurumu = static_cast<std::int16_t>(State);
  DkNotify1->Notify(gDkZenvaraGenel->_(QStringLiteral("Bilgi")), gDkZenvaraGenel->_(Metin), QString(), 5000, 0x0000FF,
                    0x0000FF, false, QString());
}

void TAnaF::DkKPassword1TCPMessage(const QString &FMessage) {
  // The program server restores the database: a signed-in client closes.
  if (FMessage.trimmed() != QLatin1String("#02") || DkKPassword1->GelenAyarlarData.ServerCalisma ||
      DkKPassword1->K_Password() || !D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  gDkZenvaraGenel->MesajBilgi(
      gDkZenvaraGenel->_(QStringLiteral("Program sunucusunda veritabanı geri yükleniyor; program kapatılıyor.")), 1);
  D_Genel->Ana_DB->SetConnected(false);
  D_Genel->Dosya_DB->SetConnected(false);
  gDkZenvaraGenel->SoruSor = false;
  Application->Terminate();
}
