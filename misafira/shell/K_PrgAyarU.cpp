#include "misafira/shell/K_PrgAyarU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkStorageU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"

TK_PrgAyarF *K_PrgAyarF = nullptr;

namespace {

// The pages of the form in their order; the node's index is the page's.
const char *const CSayfalar[] = {"Firma Bilgileri", "Cari - Misafir Ayarları", "Oda Özellikleri", "Rezervasyon",
                                 "Yedekleme",       "Parasal Ayarlar",        "Zorunlu Alan",    "Sayaç Tanımaları"};

TDataSource *AyarKaynagi() { return D_Genel ? D_Genel->Ayar_S : nullptr; }
TDataSet *AyarDs() { return D_Genel ? D_Genel->Ayar_Ds : nullptr; }

} // namespace

TK_PrgAyarF::TK_PrgAyarF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_PrgAyarF"));
  SetCaption(QStringLiteral("Genel Ayarlar"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(830);
  SetClientHeight(470);

  DkFormHeader1 = new TDKFormHeader(this);
  DkFormHeader1->SetName(QStringLiteral("DkFormHeader1"));
  DkFormHeader1->SetParent(this);
  DkFormHeader1->SetAlign(alTop);
  DkFormHeader1->SetHeight(31);
  DkFormHeader1->SetTitle(QStringLiteral("Genel Ayarlar"));

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  auto NewAction = [this](const char *AName, const QString &ACaption, std::function<void()> AExecute) {
    auto *A = new TAction(this);
    A->SetName(QString::fromLatin1(AName));
    A->SetCaption(ACaption);
    A->SetActionList(ActionList1);
    A->OnExecute = [AExecute](TObject *) { AExecute(); };
    return A;
  };
  DataSetPost1 = NewAction("DataSetPost1", QStringLiteral("Kaydet"), [] {
    if (TDataSet *D = AyarDs(); D && (D->State() == dsEdit || D->State() == dsInsert))
      D->Post();
  });
  DataSetCancel1 = NewAction("DataSetCancel1", QStringLiteral("Vazgeç"), [] {
    if (TDataSet *D = AyarDs(); D && (D->State() == dsEdit || D->State() == dsInsert))
      D->Cancel();
  });
  Kapat = NewAction("Kapat", QStringLiteral("Kapat"), [this] { Close(); });

  TreeView1 = new TTreeView(this);
  TreeView1->SetName(QStringLiteral("TreeView1"));
  TreeView1->SetParent(this);
  TreeView1->SetBounds(6, 38, 180, 380);
  TreeView1->setHeaderHidden(true);
  TTreeNode *IlkSayfa = nullptr;
  for (const char *Sayfa : CSayfalar) {
    TTreeNode *Node = TreeView1->Items()->Add(nullptr, QString::fromUtf8(Sayfa));
    if (!IlkSayfa)
      IlkSayfa = Node;
  }
  // The header names the page picked in the tree; the form opens on the first page.
  TreeView1->OnChange = [this](TObject *, TTreeNode *Node) {
    if (Node)
      DkFormHeader1->SetTitle(Node->Text());
  };
  TreeView1->SetSelected(IlkSayfa);

  // Company data.
  const int L = 200, R = 510;
  DBEdit1 = NewDBEdit("DBEdit1", "KISAADI", QStringLiteral("Kısa Adı"), L, 40);
  DBEdit2 = NewDBEdit("DBEdit2", "TICARIUNVANI", QStringLiteral("Ticari Ünvanı"), L, 66);
  DBEdit3 = NewDBEdit("DBEdit3", "YETKILISI", QStringLiteral("Yetkilisi"), L, 92);
  DBEdit4 = NewDBEdit("DBEdit4", "VERGIDAIRESI", QStringLiteral("Vergi Dairesi"), L, 118);
  DBEdit5 = NewDBEdit("DBEdit5", "VERGINO", QStringLiteral("Vergi No"), L, 144);
  DBEdit6 = NewDBEdit("DBEdit6", "SICILNO", QStringLiteral("Sicil No"), L, 170);
  DBEdit7 = NewDBEdit("DBEdit7", "ODASAYISI", QStringLiteral("Oda Sayısı"), L, 196);
  DBEdit8 = NewDBEdit("DBEdit8", "TESISKODU", QStringLiteral("Tesis Kodu"), L, 222);
  NewLabel(QStringLiteral("Adres"), L, 248);
  DBMemo1 = new TDBMemo(this);
  DBMemo1->SetName(QStringLiteral("DBMemo1"));
  DBMemo1->SetParent(this);
  DBMemo1->SetBounds(L + 100, 248, 180, 52);
  DBMemo1->SetDataSource(AyarKaynagi());
  DBMemo1->SetDataField(QStringLiteral("ADRES"));
  DBEdit9 = NewDBEdit("DBEdit9", "ILCESI", QStringLiteral("İlçesi"), L, 306);
  DBEdit10 = NewDBEdit("DBEdit10", "ILI", QStringLiteral("İli"), L, 332);
  DBEditULKESI = NewDBEdit("DBEditULKESI", "ULKESI", QStringLiteral("Ülkesi"), L, 358);
  DBEdit11 = NewDBEdit("DBEdit11", "FAX", QStringLiteral("Fax"), L, 384);
  DBEdit12 = NewDBEdit("DBEdit12", "TELEFON", QStringLiteral("Telefon"), L, 410);

  // Address of the e-documents and the e-document switches.
  DBEditADR_CADDE = NewDBEdit("DBEditADR_CADDE", "ADR_CADDE", QStringLiteral("Cadde"), R, 40, 160);
  DBEditADR_MAHALLE = NewDBEdit("DBEditADR_MAHALLE", "ADR_MAHALLE", QStringLiteral("Mahalle"), R, 66, 160);
  DBEditADR_BINA_NO = NewDBEdit("DBEditADR_BINA_NO", "ADR_BINA_NO", QStringLiteral("Dış Kapı No"), R, 92, 160);
  DBEditADR_KAPI_NO = NewDBEdit("DBEditADR_KAPI_NO", "ADR_KAPI_NO", QStringLiteral("İç Kapı No"), R, 118, 160);
  DBEditPOSTA_KODU = NewDBEdit("DBEditPOSTA_KODU", "POSTA_KODU", QStringLiteral("Posta Kodu"), R, 144, 160);
  DBCheckBoxEFATURA_KULLAN = NewDBCheckBox("DBCheckBoxEFATURA_KULLAN", "EFATURA_KULLAN",
                                           QStringLiteral("e-Fatura Sistemi Kullan"), R, 170);
  DBCheckBoxEARSIV_KULLAN = NewDBCheckBox("DBCheckBoxEARSIV_KULLAN", "EARSIV_KULLAN",
                                          QStringLiteral("e-Arşiv Sistemi Kullan"), R, 192);
  DBCheckBoxKONAKLAMA_VERGISI_KULLAN =
      NewDBCheckBox("DBCheckBoxKONAKLAMA_VERGISI_KULLAN", "KONAKLAMA_VERGISI_KULLAN",
                    QStringLiteral("Konaklama Vergi Sistemini Kullan"), R, 222);
  DBEditKONAKLAMA_VERGI_ORANI = NewDBEdit("DBEditKONAKLAMA_VERGI_ORANI", "KONAKLAMA_VERGI_ORANI",
                                          QStringLiteral("Vergi Oranı %"), R, 248, 60);

  // Captions of the special codes.
  Edit1 = NewEdit("Edit1", QStringLiteral("Özel Kod 1 Adı"), R, 290);
  Edit2 = NewEdit("Edit2", QStringLiteral("Özel Kod 2 Adı"), R, 316);
  Edit3 = NewEdit("Edit3", QStringLiteral("Özel Kod 3 Adı"), R, 342);

  btnKaydet = NewButton("btnKaydet", QStringLiteral("Kaydet"), R, 372);
  btnKaydet->SetEnabled(false);
  btnAyarKaydet = NewButton("btnAyarKaydet", QString(), 560, 434);
  btnAyarKaydet->SetAction(DataSetPost1);
  btnAyarVazgec = NewButton("btnAyarVazgec", QString(), 650, 434);
  btnAyarVazgec->SetAction(DataSetCancel1);
  btnKapat = NewButton("btnKapat", QString(), 740, 434);
  btnKapat->SetAction(Kapat);

  OnCreate = [this](TObject *Sender) { FormCreate(Sender); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

TK_PrgAyarF::~TK_PrgAyarF() {
  if (K_PrgAyarF == this)
    K_PrgAyarF = nullptr;
}

TLabel *TK_PrgAyarF::NewLabel(const QString &ACaption, int ALeft, int ATop) {
  auto *Lbl = new TLabel(this);
  Lbl->SetParent(this);
  Lbl->SetCaption(ACaption);
  Lbl->SetBounds(ALeft, ATop + 3, 96, 16);
  return Lbl;
}

TDBEdit *TK_PrgAyarF::NewDBEdit(const char *AName, const char *AField, const QString &ACaption, int ALeft,
                                int ATop, int AWidth) {
  NewLabel(ACaption, ALeft, ATop);
  auto *E = new TDBEdit(this);
  E->SetName(QString::fromLatin1(AName));
  E->SetParent(this);
  E->SetBounds(ALeft + 100, ATop, AWidth, 22);
  E->SetDataSource(AyarKaynagi());
  E->SetDataField(QString::fromLatin1(AField));
  return E;
}

TDBCheckBox *TK_PrgAyarF::NewDBCheckBox(const char *AName, const char *AField, const QString &ACaption, int ALeft,
                                        int ATop) {
  auto *C = new TDBCheckBox(this);
  C->SetName(QString::fromLatin1(AName));
  C->SetParent(this);
  C->setText(ACaption);
  C->SetBounds(ALeft, ATop, 260, 20);
  C->SetValueChecked(QStringLiteral("1"));
  C->SetValueUnchecked(QStringLiteral("0"));
  C->SetDataSource(AyarKaynagi());
  C->SetDataField(QString::fromLatin1(AField));
  return C;
}

TEdit *TK_PrgAyarF::NewEdit(const char *AName, const QString &ACaption, int ALeft, int ATop) {
  NewLabel(ACaption, ALeft, ATop);
  auto *E = new TEdit(this);
  E->SetName(QString::fromLatin1(AName));
  E->SetParent(this);
  E->SetBounds(ALeft + 100, ATop, 160, 22);
  return E;
}

TButton *TK_PrgAyarF::NewButton(const char *AName, const QString &ACaption, int ALeft, int ATop) {
  auto *B = new TButton(this);
  B->SetName(QString::fromLatin1(AName));
  B->SetParent(this);
  B->SetCaption(ACaption);
  B->SetBounds(ALeft, ATop, 84, 26);
  return B;
}

void TK_PrgAyarF::OzelAlanReset() {
  if (!AnaF || !AnaF->FSAyar)
    return;
  TEdit *const Edits[] = {Edit1, Edit2, Edit3};
  for (int I = 0; I < 3; ++I)
    Edits[I]->SetText(AnaF->FSAyar->GetStoredValue(QStringLiteral("OZEL_KOD_%1").arg(I + 1)).toString());
}

void TK_PrgAyarF::FormCreate(TObject *) {
  K_PrgAyarF = this;
  OzelAlanReset();
  if (AnaF)
    AnaF->AssignFormHeader(DkFormHeader1);
}

void TK_PrgAyarF::FormClose(TObject *, TCloseAction &Action) {
  Action = caFree;
  if (K_PrgAyarF == this)
    K_PrgAyarF = nullptr;
}
