/*
 * Lists log rows in a read-only grid, narrows them by kind and date, and deletes the listed ones
 * in batches. The constructor has Olustur build the query and the controls, and the filter
 * controls then supply the conditions that FiltreleExecute adds to a freshly written SELECT.
 * Rapor_Q feeds the grid through Rapor_S, and the bulk delete walks that same open result, so it
 * works on what was listed rather than on the filters as they stand at that moment. Filtering and
 * deleting need gDkZenvaraGenel to exist.
 */
#include "misafira/frontoffice/F_EFaturaLogU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreLangEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

using namespace KartKontrolleri;

TF_EFaturaLogF *F_EFaturaLogF = nullptr;

TF_EFaturaLogF::TF_EFaturaLogF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
  SetName(QStringLiteral("F_EFaturaLogF"));
  SetCaption(QStringLiteral("Sistem Logları"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(820);
  SetClientHeight(520);
  // The controls have to exist before the form can be shown, because OnShow puts the focus on
  // EditLOG_TIPI without testing the pointer.
  Olustur();
  BeginLoading();
  EndLoading();
  OnCreate = [this](TObject *) {
    if (gDkZenvaraGenel)
      gDkZenvaraGenel->FormBoyutlandirA(this);
  };
  OnShow = [this](TObject *) { EditLOG_TIPI->setFocus(); };
  // The settings are saved before KartKapandi gets the global pointer and the close action, so the
  // controls are still as the user left them.
  OnClose = [this](TObject *, TCloseAction &Action) {
    if (gDkZenvaraGenel)
      gDkZenvaraGenel->FFormAyarKaydet(this, QString());
    KartKapandi(this, F_EFaturaLogF, Action);
  };
}

TF_EFaturaLogF::~TF_EFaturaLogF() {
  if (F_EFaturaLogF == this)
    F_EFaturaLogF = nullptr;
}

QString TF_EFaturaLogF::TipiMetni(int ATipi) const {
  // The value is looked up as text, and its position picks the caption: 2 becomes "2", found at
  // index 1, which gives "Uyarı". An unknown value such as 7 gives index -1 and an empty text; the
  // upper bound covers a caption list shorter than the value list.
  const int I = EditLOG_TIPI->DK_Values().IndexOf(QString::number(ATipi));
  return I >= 0 && I < EditLOG_TIPI->DK_Items().Count() ? EditLOG_TIPI->DK_Items().Strings(I) : QString();
}

void TF_EFaturaLogF::Olustur() {
  Rapor_Q = new TDkAdQuery(this);
  Rapor_Q->SetName(QStringLiteral("Rapor_Q"));
  // The query shares the connection and transaction of the main database. Without D_Genel the form
  // can still be built, but the query then has no connection to open on.
  if (D_Genel) {
    Rapor_Q->SetConnection(D_Genel->Ana_DB);
    Rapor_Q->SetTransaction(D_Genel->Ana_DB->Transaction());
  }
  // The display handler is attached after opening, when the fields of the result can be looked up.
  // It changes the shown text alone; the field keeps its number, and a null shows as an empty
  // cell. FindField allows for a result without LOG_TIPI.
  Rapor_Q->AfterOpen = [this](TDataSet *D) {
    if (TField *F = D->FindField(QStringLiteral("LOG_TIPI")))
      F->OnGetText = [this](TField *S, QString &Text, bool) {
        Text = S->IsNull() ? QString() : TipiMetni(S->AsInteger());
      };
  };
  Rapor_S = new TDataSource(this);
  Rapor_S->SetName(QStringLiteral("Rapor_S"));
  Rapor_S->SetDataSet(Rapor_Q);

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  FiltreleA = Aksiyon(ActionList1, "FiltreleA", QStringLiteral("Filtrele"), QStringLiteral("F2"),
                      [this] { FiltreleExecute(); });
  TemizleA = Aksiyon(ActionList1, "TemizleA", QStringLiteral("Temizle"), QStringLiteral("F3"),
                     [this] { TemizleExecute(); });
  Kapat = Aksiyon(ActionList1, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });

  DkFormHeader1 = Baslik(this, QStringLiteral("Sistem Logları"));

  // The filters.
  PanelFiltre = Panel(this, this, "PanelFiltre", alTop, 96);
  GroupFiltre = Grup(this, PanelFiltre, "GroupFiltre", QStringLiteral("Filtreleme"), 8, 4, 520, 86);
  Etiket(this, GroupFiltre, QStringLiteral("Tipi"), 12, 22, 70);
  EditLOG_TIPI = new TDkFiltreLangEdit(this);
  EditLOG_TIPI->SetName(QStringLiteral("EditLOG_TIPI"));
  EditLOG_TIPI->SetParent(GroupFiltre);
  EditLOG_TIPI->SetBounds(84, 20, 180, 22);
  EditLOG_TIPI->SetDK_FieldName(QStringLiteral("LOG_TIPI"));
  EditLOG_TIPI->SetDK_FieldType(DkEdit::ftInteger);
  EditLOG_TIPI->DK_Items().Assign(QStringList{QStringLiteral("Bilgi"), QStringLiteral("Uyarı"), QStringLiteral("Hata")});
  // Captions and values are matched by position, so a new kind needs an entry at the same index in
  // both lists. TipiMetni reads the same two lists for the grid.
  EditLOG_TIPI->DK_Values().Assign(QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
  EditLOG_TIPI->AssignItems();
  Etiket(this, GroupFiltre, QStringLiteral("Tarihi"), 12, 52, 70);
  auto Tarih = [this](const char *AName, DkFiltre::TDateFilterType ATip, int ALeft) {
    auto *D = new TDkFiltreDateEdit(this);
    D->SetName(QString::fromLatin1(AName));
    D->SetParent(GroupFiltre);
    D->SetBounds(ALeft, 50, 100, 22);
    // TARIHI holds the time too: the day compares whole, whatever date kind the form's
    // showing gives the edit.
    D->SetF_FieldName(QStringLiteral("CAST(TARIHI AS DATE)"));
    D->SetF_FilterType(ATip);
    return D;
  };
  DateTARIHI1 = Tarih("DateTARIHI1", DkFiltre::dftBuyukEsit, 84);
  Etiket(this, GroupFiltre, QStringLiteral("Tarihinden"), 188, 52, 60);
  // The cast in the filter matters most for this upper bound: a row written at 14:30 on the chosen
  // end day is later than midnight of that day, and a comparison with the uncast TARIHI would drop
  // it.
  DateTARIHI2 = Tarih("DateTARIHI2", DkFiltre::dftKucukEsit, 254);
  Etiket(this, GroupFiltre, QStringLiteral("Tarihine"), 358, 52, 60);
  btnFiltrele = Buton(this, PanelFiltre, "btnFiltrele", QString(), 540, 12, 120);
  // The button was made without a caption because it takes caption, enabled state and click from
  // the action.
  btnFiltrele->SetAction(FiltreleA);
  btnTemizle = Buton(this, PanelFiltre, "btnTemizle", QString(), 540, 44, 120);
  btnTemizle->SetAction(TemizleA);
  btnKapat = Buton(this, PanelFiltre, "btnKapat", QString(), 668, 12, 120);
  btnKapat->SetAction(Kapat);
  sBitBtnDK1 = Buton(this, PanelFiltre, "sBitBtnDK1", QStringLiteral("Listelenmiş Kayıtları Sil"), 668, 44, 140);
  sBitBtnDK1->OnClick = [this](TObject *) { ListelenmisKayitlariSil(); };

  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetName(QStringLiteral("StatusBar1"));
  StatusBar1->SetParent(this);
  StatusBar1->AddPanel(QStringLiteral(" Listelenen Kayıt Sayısı"), 160);
  // KayitSayisiGoster writes to this panel by its index 1, so a panel added before it would shift
  // the count to the wrong place.
  StatusBar1->AddPanel(QString(), 100);
  auto *PanelSayi = Panel(this, this, "PanelSayi", alBottom, 28);
  DkWinButtonKayitSayisi = Buton(this, PanelSayi, "DkWinButtonKayitSayisi", QStringLiteral("Kayıt Sayısı ?"), 0, 0,
                                 100, 28);
  DkWinButtonKayitSayisi->SetAlign(alRight);
  DkWinButtonKayitSayisi->OnClick = [this](TObject *) { KayitSayisiGoster(); };

  DBGrid1 = new TDKRXDBGrid(this);
  DBGrid1->SetName(QStringLiteral("DBGrid1"));
  DBGrid1->SetParent(this);
  DBGrid1->SetAlign(alClient);
  DBGrid1->SetOptions((DBGrid1->Options() & ~dgEditing) | dgRowSelect | dgAlwaysShowSelection);
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetDataSource(Rapor_S);
  const struct {
    const char *Alan, *Baslik;
    int Genislik;
  } Kolonlar[] = {{"TARIHI", "Tarihi", 130}, {"LOG_TIPI", "Tipi", 60}, {"MESAJ", "Mesaj", 460},
                  {"BLKODU", "Bilg.Kodu", 80}};
  for (const auto &K : Kolonlar) {
    TColumn *C = DBGrid1->Columns().Add();
    C->SetFieldName(QString::fromLatin1(K.Alan));
    C->Title().SetCaption(QString::fromUtf8(K.Baslik));
    C->SetWidth(K.Genislik);
  }
}

void TF_EFaturaLogF::TemizleExecute() { TDkGenelCmp::FFormTemizle(this, QString()); }

void TF_EFaturaLogF::FiltreleExecute() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  // 1. The wait indication, the actions off.
  G->FFormFiltreBasla(this, ActionList1, QString());
  try {
    // 2. The query with the conditions of the filter controls.
    Rapor_Q->Close();
    // The statement is written anew on each run; otherwise the conditions of the previous
    // filtering would stay and pile up.
    Rapor_Q->SQL()->Clear();
    Rapor_Q->SQL()->Add(QStringLiteral("SELECT * FROM EFATURA_LOG"));
    Rapor_Q->SQL()->Add(QStringLiteral("WHERE 1=1"));
    TDkGenelCmp::FFormSQLKodAktar(Rapor_Q, this, QString());
    // 3. Open and count.
    Rapor_Q->Open();
    KayitSayisiGoster();
  } catch (...) {
    // The actions were switched off above, so a failing query must switch them on again before the
    // exception goes on, or the form would stay locked.
    G->FFormFiltreBitir(this, ActionList1);
    throw;
  }
  // 4. The grid has the focus.
  G->FFormFiltreBitir(this, ActionList1);
  if (isVisible())
    DBGrid1->setFocus();
}

void TF_EFaturaLogF::KayitSayisiGoster() {
  // With a closed query the panel keeps its old text. The count comes from KayitSayisiAl1, which
  // is given the table and its key name, not from the rows of the grid.
  if (gDkZenvaraGenel && Rapor_Q->Active())
    StatusBar1->Panels(1)->SetText(QString::number(
        gDkZenvaraGenel->KayitSayisiAl1(Rapor_Q, QStringLiteral("EFATURA_LOG"), QStringLiteral("BLKODU"))));
}

void TF_EFaturaLogF::SilmeBetigiCalistir(QStringList &ASatirlar) {
  // The caller passes its remainder without checking it. With 1000 rows the loop has already run
  // two scripts of 500, and the last call comes here with an empty list.
  if (ASatirlar.isEmpty())
    return;
  TStringList Betik;
  Betik.Assign(ASatirlar);
  // The size is noted before the list is emptied and before the script runs, so a script that
  // fails is counted too. For 1200 rows the result is 500, 500, 200.
  SonSilmeBetikleri << int(ASatirlar.size());
  // The statements are already copied into Betik, so the caller's list can be emptied and filled
  // with the next batch.
  ASatirlar.clear();
  gDkZenvaraGenel->SQLCalistirScr(D_Genel->Ana_DB, {&Betik}, true);
}

void TF_EFaturaLogF::ListelenmisKayitlariSil() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  // 1. Nothing listed.
  if (!Rapor_Q->Active() || Rapor_Q->IsEmpty()) {
    G->MesajBilgi(QStringLiteral("Listelenmiş kayıt bulunamadı."), static_cast<std::uint16_t>(GenelMesajTipi),
                  sBitBtnDK1);
    return;
  }
  // 2. The question, Yes by default.
  if (G->MesajYESNO(QStringLiteral("Listelenmiş tüm kayıtlar silinecektir.\r\nDevam etmek istiyor musunuz?"), 0,
                    MB_ICONQUESTION) == mrNo)
    return;
  // 3. One statement a row, in scripts of 500; earlier scripts stay committed when a later
  //    one fails, and the list is then left as it is.
  SonSilmeBetikleri.clear();
  G->FFormFiltreBasla(this, ActionList1, QString());
  // Keeps the grid from following the cursor through each row of the walk. Both ways out of the
  // block below have to call EnableControls, or the grid would stay frozen.
  Rapor_Q->DisableControls();
  try {
    QStringList Satirlar;
    for (Rapor_Q->First(); !Rapor_Q->Eof(); Rapor_Q->Next()) {
      // The key is read as a 64-bit integer and put into the text as a number, so the statement
      // needs no quoting.
      Satirlar << QStringLiteral("DELETE FROM EFATURA_LOG WHERE BLKODU=%1")
                      .arg(Rapor_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt());
      if (Satirlar.size() >= CSilmeBetikBoyu)
        SilmeBetigiCalistir(Satirlar);
    }
    // 4. The rest, then the list again.
    SilmeBetigiCalistir(Satirlar);
  } catch (...) {
    Rapor_Q->EnableControls();
    G->FFormFiltreBitir(this, ActionList1);
    throw;
  }
  Rapor_Q->EnableControls();
  G->FFormFiltreBitir(this, ActionList1);
  // The deleted rows remain in the open result until it is read again. FiltreleExecute starts and
  // ends its own wait indication, which is why the one of the delete is ended first.
  FiltreleExecute();
  G->MesajBilgi(QStringLiteral("İşlem tamamlandı."), static_cast<std::uint16_t>(GenelMesajTipi), sBitBtnDK1);
}
