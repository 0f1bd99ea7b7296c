/*
 * Builds and runs the modal dialog that replaces the code of a current account. KodDegistirFormuAc
 * creates the form, fills in the kind and the old code, shows it and frees it; the button runs
 * KodDegistirExecute, which asks, checks the new code and updates CARI. The old code travels in
 * EditESKI, which the update reads back to find the row. Only a committed change sets mrOk; each
 * earlier return leaves the dialog open for another try.
 */
#include "misafira/shell/K_CrStKodU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

#include <memory>

TK_CrStKodF *K_CrStKodF = nullptr;

TK_CrStKodF::TK_CrStKodF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
  SetName(QStringLiteral("K_CrStKodF"));
  SetCaption(QStringLiteral("Kod Değiştir"));
  SetClientWidth(360);
  SetClientHeight(150);
  DkFormHeader1 = new TDKFormHeader(this);
  DkFormHeader1->SetName(QStringLiteral("DkFormHeader1"));
  DkFormHeader1->SetParent(this);
  DkFormHeader1->SetAlign(alTop);
  DkFormHeader1->SetHeight(31);
  auto Etiket = [this](const char *AName, int ATop) {
    auto *L = new TLabel(this);
    L->SetName(QString::fromLatin1(AName));
    L->SetParent(this);
    // The label starts 4 below the edit of its row: ATop 44 gives a label at 48 beside an edit at
    // 44.
    L->SetBounds(10, ATop + 4, 110, 16);
    return L;
  };
  auto Kutu = [this](const char *AName, int ATop) {
    auto *E = new TEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(this);
    E->SetBounds(124, ATop, 220, 22);
    return E;
  };
  LabelESKI = Etiket("LabelESKI", 44);
  EditESKI = Kutu("EditESKI", 44);
  EditESKI->SetEnabled(false);
  LabelYENI = Etiket("LabelYENI", 72);
  EditYENI = Kutu("EditYENI", 72);
  btnKodDegistir = new TButton(this);
  btnKodDegistir->SetName(QStringLiteral("btnKodDegistir"));
  btnKodDegistir->SetParent(this);
  btnKodDegistir->SetCaption(QStringLiteral("Kodu Değiştir"));
  btnKodDegistir->SetBounds(224, 108, 120, 28);
  btnKodDegistir->OnClick = [this](TObject *) { KodDegistirExecute(); };
  KodTipiAyarla(QStringLiteral("CARI"));
  BeginLoading();
  EndLoading();
  // Enter moves on; the new code has the focus.
  EditYENI->OnKeyPress = [this](TObject *, QChar &Key) {
    if (Key == QChar(13)) {
      // Clearing the key keeps the edit from handling Enter itself once the focus has moved to the
      // button.
      Key = QChar();
      btnKodDegistir->setFocus();
    }
  };
  OnShow = [this](TObject *) { SetActiveControl(EditYENI); };
}

TK_CrStKodF::~TK_CrStKodF() {
  // The variable is cleared only when it points to this form, so freeing another instance leaves
  // it alone.
  if (K_CrStKodF == this)
    K_CrStKodF = nullptr;
}

void TK_CrStKodF::KodTipiAyarla(const QString &AKodTipi) {
  FKodTipi = AKodTipi;
  if (AKodTipi == QStringLiteral("CARI")) {
    DkFormHeader1->SetTitle(QStringLiteral("Cari Kodu Değiştir"));
    LabelESKI->SetCaption(QStringLiteral("Eski Cari Kodu"));
    LabelYENI->SetCaption(QStringLiteral("Yeni Cari Kodu"));
  }
  // The caption follows the header's title; a kind other than "CARI" keeps the title and labels
  // set before.
  SetCaption(DkFormHeader1->Title());
}

void TK_CrStKodF::KodDegistirExecute() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  if (!G || !D_Genel || FKodTipi != QStringLiteral("CARI"))
    return;
  // The title is also the stem of the messages: "Cari Kodu Değiştir" plus "ilecektir !" makes the
  // question, and plus "me İşlemi Tamamlandı.." the closing notice. A new title must still take
  // both endings.
  const QString Baslik = DkFormHeader1->Title();
  const auto Tip = static_cast<std::uint16_t>(GenelMesajTipi);
  // 1.-2. The two questions.
  if (G->MesajYESNO(G->_(Baslik + QStringLiteral("ilecektir !") + QStringLiteral("\r\n") +
                         QStringLiteral("Devam etmek istiyor musunuz?")),
                    MB_DEFBUTTON2, MB_ICONQUESTION) != mrYes)
    return;
  if (G->MesajYESNO(G->_(QStringLiteral("Bu İşlemi Yapmadan önce diğer kullanıcıların bağlı olmadıklarından emin "
                                        "olun!..\r\nAksi taktirde Tüm Kodlar Değiştirilemeyebilir.\r\n"
                                        "Devam etmek istiyor musunuz?")),
                    MB_DEFBUTTON1, MB_ICONWARNING) != mrYes)
    return;
  // 3. A new code.
  const QString Yeni = EditYENI->Text().trimmed();
  if (Yeni.isEmpty()) {
    // The ending "nu" joins the label's caption: "Yeni Cari Kodu" becomes "Yeni Cari Kodunu Boş
    // geçemezsiniz !".
    G->MesajBilgi(LabelYENI->Caption() + G->_(QStringLiteral("nu Boş geçemezsiniz !")), Tip, EditYENI);
    return;
  }
  // 4. No other account has it; then the account of the old code takes it.
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_TR);
  // Both sides are compared in upper case, so codes differing only in letter case count as the
  // same. One row is enough to refuse, and its name and surname go into the message in the order
  // selected here.
  Q.SQL()->SetText(QStringLiteral("SELECT FIRST 1 ADI, SOYADI FROM CARI WHERE UPPER(CARIKODU)=:KOD"));
  Q.ParamByName(QStringLiteral("KOD"))->SetAsString(TDkGenelCmp::FUPEng(Yeni));
  Q.Open();
  if (!Q.IsEmpty()) {
    G->MesajBilgi(G->_(QStringLiteral("Girilen Kod")) + QStringLiteral("\r\n\"") + Q.Fields()[0]->AsString() +
                      QLatin1Char(' ') + Q.Fields()[1]->AsString() + G->_(QStringLiteral("\" Carisine Ait")),
                  Tip, EditYENI);
    return;
  }
  Q.Close();
  // A failing statement is reported: the code stays as it was.
  Q.SQL()->SetText(QStringLiteral("UPDATE CARI SET CARIKODU=:YENI WHERE UPPER(CARIKODU)=:ESKI"));
  Q.ParamByName(QStringLiteral("YENI"))->SetAsString(Yeni);
  Q.ParamByName(QStringLiteral("ESKI"))->SetAsString(TDkGenelCmp::FUPEng(EditESKI->Text()));
  try {
    Q.ExecSQL();
    G->TrsCommit(D_Genel->Ana_DB);
  } catch (...) {
    // An error of the rollback itself is swallowed so that the throw below passes on the original
    // database error.
    try {
      G->TrsRollBack(D_Genel->Ana_DB);
    } catch (...) {
    }
    throw;
  }
  // 5. Done.
  G->MesajBilgi(G->_(Baslik + QStringLiteral("me İşlemi Tamamlandı..")), Tip, nullptr);
  SetModalResult(mrOk);
}

namespace Genel {

int KodDegistirFormuAc(const QString &KodTipi, const QString &Kod, int ImageIndex, qint64 BlKod) {
  FormAcModal(K_CrStKodF, false);
  if (!K_CrStKodF)
    return mrNone;
  // From here the pointer owns the form, so an exception while it is set up or shown still frees
  // it, and the destructor then clears K_CrStKodF.
  std::unique_ptr<TK_CrStKodF> F(K_CrStKodF);
  F->KodTipiAyarla(KodTipi);
  F->EditESKI->SetText(Kod);
  F->FBlKod = BlKod;
  (void)ImageIndex;
  // The result is kept in a local because the form is freed before the return.
  const int Sonuc = F->ShowModal();
  F.reset();
  K_CrStKodF = nullptr;
  return Sonuc;
}

} // namespace Genel
