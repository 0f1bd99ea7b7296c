#pragma once
// TDkKPassword: the login component of the hotel program. It works with a general
// component (DkGenel), hands it the session after a successful sign-in and brings the
// databases up to the program's schema level (ExecuteUpdate) on the administrator's road.
#include "platform/rtl/Classes.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Events.h"

#include <QString>
#include <functional>

class TADConnection;
class TDkGenelCmp;
class TJvMultiStringHolder;

// What the login form gives: the user's name and password.
struct TDkLoginData {
  QString UserName;
  QString Password;
};

// One set of login data: what the workstation keeps and what a sign-in gives.
struct TKPasswordData {
  QString GuncellemePortu;
  QString KullaniciAdi;
  QString KullaniciSifresi;
  // Server mode: the workstation opens the database itself and serves other desks.
  bool ServerCalisma = true;
  QString ServerIp;
  QString ServerPort;
  bool SifremiHatirla = false;
  bool OtoGizlen = false;
  QString BlPerKodu = QStringLiteral("0");
  QString DBPath;
  QString LoginKullaniciAdi;
  QString LoginKullaniciSifresi;
};

class TDkKPassword : public TComponent {
public:
  explicit TDkKPassword(TComponent *AOwner = nullptr);
  ~TDkKPassword() override;
  QString ClassName() const override { return QStringLiteral("TDkKPassword"); }

  // The default login data (the host sets them) and those of the current sign-in.
  TKPasswordData VarsayilanAyarlar;
  TKPasswordData GelenAyarlarData;

  // Runs the sign-in and answers the dialog's result: 1 OK, 2 cancelled. IsLogout: the
  // user logs off and on again. The sign-in dialog is not part of this program yet: no
  // dialog opens, no event fires and the answer is 2, so the program stays without a
  // database until a user can sign in.
  int Execute(bool IsLogout);
  // The sign-ins asked for so far (the callers' tests count them).
  int ExecuteCount = 0;
  // The sign-in dialog while it is open (none yet).
  QObject *K_Password() const { return nullptr; }
  // Sends a text line to the desks connected to this workstation's program server; this
  // workstation serves no desk yet, so the line reaches nobody.
  void SendMessage(const QString &FMessage);
  // Closes the program server's listening socket once its pending data are sent (this
  // workstation has none yet).
  void CloseDelayed();

  TNotifyEvent BeforeExecute;
  std::function<void(TObject *Sender, int AModalResult)> AfterExecute;
  std::function<void(TKPasswordData &KPasswordData)> OnOk;
  TNotifyEvent OnCancel;
  // Extra lines the program server appends to every login reply.
  TStringList ConnectClientMesaj;

  // The general component the login works with.
  TDkGenelCmp *DkGenel() const { return FDkGenel; }
  void SetDkGenel(TDkGenelCmp *AValue);
  // New generator system: the schema version is the generator VERSION_ID_GEN rather
  // than a GEN_IDT row.
  bool YeniGenSistemi = false;
  // The settings folder when not blank.
  QString IniFilePath;
  // The login's settings folder: IniFilePath when it is not blank after trimming, else
  // the general component's data folder. Ends with "/".
  QString AyarDizini() const;
  // The default resource passed at the last sign-in.
  QString DefaultResourceID;

  // After a successful sign-in: passes the database user and password (the connection's
  // User_Name and Password parameters), the login user and password to the general
  // component, reads the server date, and sets Yetkili exactly when the login user and
  // password are the database's (the database administrator).
  void SetDkGenelSkt(TADConnection *Connection, const TDkLoginData &LoginData, const QString &ADefaultResourceID);

  // Brings the database up to the blocks of the holder and reloads the procedure section
  // BlockName of the pack when a block ran; the log goes to AyarDizini + "DBUpdate/".
  void ExecuteUpdate(TADConnection *Database, const TJvMultiStringHolder *StrHolder, const QString &BlockName);
  // The administrator's road of the login: ExecuteUpdate only when the general
  // component's Yetkili flag is set. True when it ran. A staff login never runs the
  // update blocks.
  bool ExecuteUpdateYetkili(TADConnection *Database, const TJvMultiStringHolder *StrHolder,
                            const QString &BlockName);

private:
  TComponentRef<TDkGenelCmp> FDkGenel{this};
};
