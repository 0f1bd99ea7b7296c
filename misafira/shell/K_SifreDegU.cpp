#include "misafira/shell/K_SifreDegU.h"

#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/util/UtilsU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/db/Params.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/StdCtrls.h"

TK_SifreDegF *K_SifreDegF = nullptr;

namespace {

TDkZenvaraGenelCmp *G() { return gDkZenvaraGenel; }

// A message in a box (the form's refusals and confirmations).
void Kutu(const QString &AMesaj) { G()->MesajBilgi(G()->_(AMesaj), 1); }

// One statement with its values (:P0, :P1 ...) on the hotel connection, committed at once.
void Calistir(const QString &ASql, const QVariantList &AParams) {
  TADConnection *C = D_Genel->Ana_DB;
  TDkAdQuery Q(nullptr);
  Q.SetConnection(C);
  Q.SetTransaction(C->Transaction());
  G()->TrsStart(C);
  try {
    Q.SQL()->SetText(ASql);
    for (int I = 0; I < AParams.size(); ++I)
      Q.ParamByName(QStringLiteral("P%1").arg(I))->SetValue(AParams.at(I));
    Q.ExecSQL();
    G()->TrsCommit(C);
  } catch (...) {
    G()->TrsRollBack(C);
    throw;
  }
}

// A masked edit with its caption in front of it.
TEdit *SifreKutusu(TK_SifreDegF *F, const QString &AName, const QString &ACaption, int ATop) {
  auto *L = new TLabel(F);
  L->SetName(QStringLiteral("Label") + AName.mid(4));
  L->SetParent(F);
  L->SetCaption(ACaption);
  L->SetBounds(16, ATop + 3, 96, 16);
  auto *E = new TEdit(F);
  E->SetName(AName);
  E->SetParent(F);
  E->SetPasswordChar(QLatin1Char('*'));
  E->SetBounds(116, ATop, 180, 22);
  return E;
}

} // namespace

TK_SifreDegF::TK_SifreDegF(TComponent *AOwner) : TDkFormBaseKytF(AOwner) {
  SetName(QStringLiteral("K_SifreDegF"));
  SetCaption(QStringLiteral("Şifre Değiştirme"));
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(316);
  SetClientHeight(178);

  DkFormHeader1 = new TDKFormHeader(this);
  DkFormHeader1->SetName(QStringLiteral("DkFormHeader1"));
  DkFormHeader1->SetParent(this);
  DkFormHeader1->SetAlign(alTop);
  DkFormHeader1->SetHeight(31);
  DkFormHeader1->SetTitle(QStringLiteral("Şifre Değiştirme"));

  EditESKI = SifreKutusu(this, QStringLiteral("EditESKI"), QStringLiteral("Eski Şifre"), 44);
  EditYENI1 = SifreKutusu(this, QStringLiteral("EditYENI1"), QStringLiteral("Yeni Şifre"), 74);
  EditYENI2 = SifreKutusu(this, QStringLiteral("EditYENI2"), QStringLiteral("Şifre Tekrarı"), 104);

  BtnDegistir = new TButton(this);
  BtnDegistir->SetName(QStringLiteral("BtnDegistir"));
  BtnDegistir->SetParent(this);
  BtnDegistir->SetCaption(QStringLiteral("Değiştir"));
  BtnDegistir->SetBounds(116, 140, 88, 26);
  BtnDegistir->SetDefault(true);
  BtnDegistir->OnClick = [this](TObject *S) { BtnDegistirClick(S); };
  BtnIptal = new TButton(this);
  BtnIptal->SetName(QStringLiteral("BtnIptal"));
  BtnIptal->SetParent(this);
  BtnIptal->SetCaption(QStringLiteral("İptal"));
  BtnIptal->SetBounds(208, 140, 88, 26);
  BtnIptal->SetCancel(true);
  BtnIptal->OnClick = [this](TObject *S) { BtnIptalClick(S); };
  BeginLoading();
  EndLoading();
}

TK_SifreDegF::~TK_SifreDegF() {
  if (K_SifreDegF == this)
    K_SifreDegF = nullptr;
}

void TK_SifreDegF::BtnDegistirClick(TObject *) {
  const QString Eski = EditESKI->Text();
  const QString Yeni = EditYENI1->Text();
  const bool Yonetici = G()->Yetkili;
  // 1. A new password.
  if (Yeni.isEmpty()) {
    Kutu(QStringLiteral("Yeni şifrenizi giriniz."));
    return;
  }
  // 2. and 3. The old password, letter case and Turkish letters aside: the administrator's
  // is the database password, a staff member's the one he signed in with.
  const QString Gecerli = Yonetici ? G()->DBPassword
                                   : (AnaF && AnaF->DkKPassword1 ? AnaF->DkKPassword1->GelenAyarlarData.KullaniciSifresi
                                                                 : G()->LoginUserPass);
  if (TDkGenelCmp::FUPEng(Eski) != TDkGenelCmp::FUPEng(Gecerli)) {
    Kutu(QStringLiteral("Eski şifreniz yanlış."));
    return;
  }
  // 4. Both new entries alike, exactly.
  if (Yeni != EditYENI2->Text()) {
    Kutu(QStringLiteral("Girdiğiniz yeni şifreler birbirinden farklı.\r\nLütfen kontrol ediniz."));
    return;
  }
  // The installation's default password (everyone who has the set-up knows it) is not a
  // password of the administrator.
  if (Yonetici && Yeni == TDkKPassword::KurulumVarsayilanSifre()) {
    Kutu(QStringLiteral("Yeni şifre kurulumun varsayılan şifresi olamaz."));
    return;
  }
  // 5. and 6.
  if (Yonetici)
    YoneticiSifresiDegistir(Yeni);
  else
    PersonelSifresiDegistir(Yeni);
}

void TK_SifreDegF::YoneticiSifresiDegistir(const QString &AYeni) {
  TADConnection *C = D_Genel->Ana_DB;
  // A database server keeps the account's password itself: one statement on the open
  // connection reaches it wherever it runs. DDL takes no values, so the text stands in a
  // literal with its quotes doubled. An error (another engine, no right) goes to the
  // program's handler and changes nothing.
  if (!C->Params()->Values(QStringLiteral("Server")).trimmed().isEmpty()) {
    QString Sifre = AYeni;
    Sifre.replace(QLatin1Char('\''), QStringLiteral("''"));
    Calistir(QStringLiteral("ALTER USER ") + QuoteSqlName(G()->DBUserName, C->RDBMSKind()) +
                 QStringLiteral(" PASSWORD '") + Sifre + QLatin1Char('\''),
             {});
  }
  // The digest the sign-in checks on the embedded engine, which has no password of its
  // own; written on both roads, so that the database keeps one administrator password.
  Calistir(QStringLiteral("UPDATE AYAR SET ADMINPASSWORD=:P0"), {TUtils::MD5(AYeni)});
  Kutu(QStringLiteral("Şifreniz başarıyla değiştirildi."));
  SetModalResult(mrOk);
  // The workstation's remembered accounts: the first login's is forgotten, and the staff
  // logins of this desk open the database with the new password.
  if (AnaF && AnaF->DkKPassword1) {
    TDkKPassword *P = AnaF->DkKPassword1;
    TKPasswordData D = P->VarsayilanAyarlar;
    P->IniYukle(D);
    D.LoginKullaniciAdi.clear();
    D.LoginKullaniciSifresi.clear();
    P->IniKaydet(D);
    P->SaveDBAdminPasswordToIni(AYeni);
  }
}

void TK_SifreDegF::PersonelSifresiDegistir(const QString &AYeni) {
  Calistir(QStringLiteral("UPDATE PERSONEL SET USERPWD=:P0 WHERE BLPERKODU=:P1"),
           {TUtils::MD5(AYeni), G()->PersonelBlKodu.trimmed().toLongLong()});
  Kutu(QStringLiteral("Kullanıcı şifreniz değiştirildi."));
  SetModalResult(mrOk);
}

void TK_SifreDegF::BtnIptalClick(TObject *) { SetModalResult(mrCancel); }
