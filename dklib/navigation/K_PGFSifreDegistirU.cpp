#include "dklib/navigation/K_PGFSifreDegistirU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/util/UtilsU.h"
#include "dklib/navigation/DkProjeGenelFormU.h"

#include "platform/db/ADConnection.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/db/Params.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace {

const char *const CSifreSQL = "UPDATE PERSONEL SET USERPWD = :USERPWD WHERE USERNAME = :USERNAME";

} // namespace

TK_PGFSifreDegistirF::TK_PGFSifreDegistirF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_PGFSifreDegistirF"));
  SetBorderStyle(bsSingle);
  SetPosition(poMainFormCenter);
  SetClientWidth(314);
  SetClientHeight(220);

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetTitle(QStringLiteral("Şifre Değiştirme"));
  DKFormHeader1->SetImageIndex(107);

  auto Satir = [this](const char *ALabel, const char *AEdit, const QString &ACaption, int ATop) {
    auto *L = new TLabel(this);
    L->SetName(QString::fromLatin1(ALabel));
    L->SetParent(this);
    L->SetCaption(ACaption);
    L->SetBounds(10, ATop + 4, 150, 18);
    auto *E = new TEdit(this);
    E->SetName(QString::fromLatin1(AEdit));
    E->SetParent(this);
    E->SetBounds(165, ATop, 139, 24);
    E->setEchoMode(QLineEdit::Password);
    return E;
  };
  EditEski = Satir("Label1", "EditEski", QStringLiteral("Eski Kullanıcı Şifreniz"), 56);
  EditYeni1 = Satir("Label2", "EditYeni1", QStringLiteral("Yeni Kullanıcı Şifreniz"), 90);
  EditYeni2 = Satir("Label3", "EditYeni2", QStringLiteral("Yeni Şifre Tekrarı"), 124);

  Button1 = new TButton(this);
  Button1->SetName(QStringLiteral("Button1"));
  Button1->SetParent(this);
  Button1->SetCaption(QStringLiteral("Tamam"));
  Button1->SetBounds(108, 176, 96, 32);
  Button1->OnClick = [this](TObject *) { TamamClick(); };
  Button2 = new TButton(this);
  Button2->SetName(QStringLiteral("Button2"));
  Button2->SetParent(this);
  Button2->SetBounds(208, 176, 96, 32);

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Kapat = new TAction(this);
  Kapat->SetName(QStringLiteral("Kapat"));
  Kapat->SetCaption(QStringLiteral("Vazgeç"));
  Kapat->SetShortCut(TextToShortCut(QStringLiteral("Esc")));
  Kapat->SetActionList(ActionList1);
  Kapat->OnExecute = [this](TObject *) { Close(); };
  Button2->SetAction(Kapat);

  OnClose = [this](TObject *, TCloseAction &) {
    if (TDkGenelCmp *G = DkPGF ? DkPGF->DkGenel() : nullptr)
      if (auto *B = dynamic_cast<TBalloonHint *>(G->BalloonHint))
        B->HideHint();
  };
  BeginLoading();
  EndLoading();
}

TK_PGFSifreDegistirF::~TK_PGFSifreDegistirF() = default;

void TK_PGFSifreDegistirF::TamamClick() {
  TDkGenelCmp *G = DkPGF ? DkPGF->DkGenel() : nullptr;
  if (!G)
    return;
  const QString Eksik = G->_(QStringLiteral("Eksik/Geçersiz bilgi girişi : "));
  // 3. The checks, in order; each stops with its message.
  G->MesajBilgiExit(EditEski->Text().isEmpty(), Eksik + G->_(QStringLiteral("Eski Kullanıcı Şifreniz")),
                    G->MesajTipi, EditEski);
  G->MesajBilgiExit(EditEski->Text() != G->LoginUserPass, G->_(QStringLiteral("Eski şifreniz yanlış")), 1,
                    EditEski);
  G->MesajBilgiExit(EditYeni1->Text().isEmpty(), G->_(QStringLiteral("Yeni şifrenizi giriniz.")), 1, EditYeni1);
  G->MesajBilgiExit(EditYeni2->Text().isEmpty(), Eksik + G->_(QStringLiteral("Yeni Şifre Tekrarı")), G->MesajTipi,
                    EditYeni2);
  G->MesajBilgiExit(EditYeni1->Text() != EditYeni2->Text(),
                    G->_(QStringLiteral("Girmiş olduğunuz yeni şifreler aynı olmalıdır.")), 1, EditYeni2);
  // 4. to 6. Stored, reported; a failure keeps the form open with its text.
  auto Hata = [G](const QString &AMesaj) {
    G->MesajBilgi(G->_(QStringLiteral("Şifre değiştirme işlemi sırasında problemle karşılaşıldı.")) +
                      QStringLiteral("\r\n") + AMesaj,
                  1);
  };
  try {
    Kaydet(EditYeni1->Text());
    G->MesajBilgi(G->_(QStringLiteral("Şifre değiştirme işlemi tamamlandı")), 1);
    Close();
  } catch (const EAbort &) {
    throw;
  } catch (const Exception &E) {
    Hata(E.Message);
  } catch (const std::exception &E) {
    Hata(QString::fromUtf8(E.what()));
  }
}

void TK_PGFSifreDegistirF::Kaydet(const QString &ASifre) {
  TDkGenelCmp *G = DkPGF->DkGenel();
  // The digest of the password's code-page bytes, as the stored rows hold it.
  const QString Ozet = TUtils::MD5(ASifre);
  const QString Sql = QString::fromLatin1(CSifreSQL);
  TComponent *Db = DkPGF->Sirket_DB();
  if (auto *C = dynamic_cast<TADConnection *>(Db)) {
    // One transaction: the row changes or nothing does.
    const bool Kendi = !C->InTransaction();
    if (Kendi)
      C->StartTransaction();
    try {
      C->ExecSQL(Sql, {Ozet, G->LoginUserName});
      if (Kendi)
        C->Commit();
    } catch (...) {
      if (Kendi && C->InTransaction())
        C->Rollback();
      throw;
    }
    return;
  }
  if (auto *D = dynamic_cast<TIBDatabase *>(Db)) {
    TIBSQL Q;
    Q.SetDatabase(D);
    Q.SetTransaction(D->DefaultTransaction());
    Q.SQL()->SetText(Sql);
    Q.ParamByName(QStringLiteral("USERPWD"))->SetAsString(Ozet);
    Q.ParamByName(QStringLiteral("USERNAME"))->SetAsString(G->LoginUserName);
    if (D->DefaultTransaction() && !D->DefaultTransaction()->InTransaction())
      D->DefaultTransaction()->StartTransaction();
    try {
      Q.ExecQuery();
      if (D->DefaultTransaction())
        D->DefaultTransaction()->Commit();
    } catch (...) {
      if (D->DefaultTransaction() && D->DefaultTransaction()->InTransaction())
        D->DefaultTransaction()->Rollback();
      throw;
    }
    Q.Close();
    return;
  }
  // No company connection: nothing can be stored, and that is no success.
  throw Exception(G->_(QStringLiteral("Şirket bağlantısı yok.")));
}
