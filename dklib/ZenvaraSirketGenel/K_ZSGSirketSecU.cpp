/*
 * Builds and runs the modal dialog in which the user picks a company, a working year and a branch.
 * Bagla has to come before the form is shown: it ties the grid to the company dataset and hooks
 * its AfterScroll, so that a move of the list refills the two boxes through KutulariDoldur. The
 * boxes hold texts only; picking an item moves the Yil_Q or Sube_Q cursor to the same row, and
 * TamamClick reads the choice from the cursors. DoClose then removes the search filter and places
 * the datasets again.
 */
#include "dklib/ZenvaraSirketGenel/K_ZSGSirketSecU.h"


#include "dklib/ZenvaraSirketGenel/D_ZSGSirketU.h"
#include "dklib/ZenvaraSirketGenel/ZsgKontrolU.h"
#include "dklib/ZenvaraSirketGenel/ZenvaraSirketGenelU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

#include <QMouseEvent>

using namespace DkGenel;

namespace {

// Moves the dataset to its row number ARecNo (1-based).
void ZssSatiraGit(TDataSet *ADs, int ARecNo) {
  // A box with no item selected has index -1, which arrives here as row 0 and leaves the cursor
  // where it is.
  if (!ADs || !ADs->Active() || ARecNo < 1)
    return;
  // MoveBy counts from the current row, so the walk starts at First: row 3 is First and two steps.
  ADs->First();
  ADs->MoveBy(ARecNo - 1);
}

} // namespace

// AGen9 decides which controls exist: StatusBar1 is made without it, ImageKapat and
// PanelVarsayilan with its labels are made with it. Code that touches one of these must test for
// the layout first, as DoShow does.
TK_ZSGSirketSecF::TK_ZSGSirketSecF(TComponent *AOwner, bool AGen9) : TForm(AOwner), FGen9(AGen9) {
  SetName(QStringLiteral("K_ZSGSirketSecF"));
  SetBorderStyle(AGen9 ? bsNone : bsDialog);
  SetPosition(poScreenCenter);
  QFont F = font();
  F.setPixelSize(12);
  setFont(F);
  SetClientWidth(680);

  PanelBaslik = new TPanel(this);
  PanelBaslik->SetName(QStringLiteral("PanelBaslik"));
  PanelBaslik->SetParent(this);
  PanelBaslik->SetBevelOuter(bvNone);
  PanelBaslik->SetBounds(0, 0, 680, 40);
  // Qt fills a child widget with its palette's Window colour only when this is on; the colour set
  // below depends on it.
  PanelBaslik->setAutoFillBackground(true);
  {
    QPalette P = PanelBaslik->palette();
    P.setColor(QPalette::Window, AGen9 ? QColor(0x1B, 0x4F, 0x8C) : QColor(0xE4, 0xE9, 0xF0));
    PanelBaslik->setPalette(P);
  }
  LabelBaslik = ZsgKontrol::Etiket(this, PanelBaslik, "LabelBaslik", QStringLiteral("Şirket Seçimi"), 12, 10);
  LabelBaslik->SetAutoSize(false);
  LabelBaslik->SetBounds(12, 9, 620, 22);
  {
    QFont B = LabelBaslik->font();
    B.setPixelSize(15);
    B.setBold(true);
    LabelBaslik->setFont(B);
    if (AGen9)
      LabelBaslik->setStyleSheet(QStringLiteral("color: white;"));
  }
  // Dragging the title panel moves the frameless window.
  PanelBaslik->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  // Presses on the title text fall through to the panel, so a drag can start on the text as well
  // as beside it.
  LabelBaslik->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  if (AGen9) {
    ImageKapat = new TButton(this);
    ImageKapat->SetName(QStringLiteral("ImageKapat"));
    ImageKapat->SetParent(PanelBaslik);
    ImageKapat->SetCaption(QStringLiteral("✕"));
    ImageKapat->setFlat(true);
    ImageKapat->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; font-size: 16px; }"));
    ImageKapat->SetBounds(644, 6, 30, 28);
    // Shares the handler of Escape, which may only empty the search box instead of closing the
    // form.
    ImageKapat->OnClick = [this](TObject *) { KapatExecute(); };
  }

  LabelArama = ZsgKontrol::Etiket(this, this, "LabelArama", QStringLiteral("Hızlı Arama"), 12, 54);
  EditArama = new TEdit(this);
  EditArama->SetName(QStringLiteral("EditArama"));
  EditArama->SetParent(this);
  EditArama->SetBounds(100, 50, 568, 24);
  EditArama->SetHint(QStringLiteral("Buraya konumlanmak için F5 e basınız"));
  EditArama->setClearButtonEnabled(true);

  Sirket_S = new TDataSource(this);
  Sirket_S->SetName(QStringLiteral("Sirket_S"));
  // An entry gives the field, the title and the width. MUH_TIPI must stay the fifth entry, because
  // its alignment is set below through index 4.
  DBGrid1 = ZsgKontrol::SirketIzgarasi(this, this, Sirket_S, QRect(12, 82, 656, 300),
                                       {{"SIRKETKODU", "Kodu", 90},
                                        {"KISA_ADI", "Kısa Adı", 150},
                                        {"TICARI_UNVANI", "Ticari Ünvanı", 180},
                                        {"YETKILISI", "Yetkilisi", 110},
                                        {"MUH_TIPI", "", 90}});
  // The accounting type is a text in the grid.
  DBGrid1->Columns().Items(4)->SetAlignment(taLeftJustify);

  LabelSube = ZsgKontrol::Etiket(this, this, "LabelSube", QStringLiteral("Şube"), 12, 396);
  ComboSube = ZsgKontrol::Secim(this, this, "ComboSube", 100, 392, 250);
  LabelYil = ZsgKontrol::Etiket(this, this, "LabelYil", QStringLiteral("Çalışma Yılı"), 370, 396);
  ComboYil = ZsgKontrol::Secim(this, this, "ComboYil", 460, 392, 120);
  CheckVarsayilan = ZsgKontrol::Onay(this, this, "CheckVarsayilan", 100, 424, 250);
  CheckVarsayilan->SetCaption(QStringLiteral("Bu seçimi varsayılan yap"));
  BtnTamam = ZsgKontrol::Dugme(this, this, "BtnTamam", 468, 420, 96, 28);
  BtnTamam->SetCaption(QStringLiteral("Tamam"));
  BtnTamam->OnClick = [this](TObject *) { TamamClick(); };
  BtnVazgec = ZsgKontrol::Dugme(this, this, "BtnVazgec", 572, 420, 96, 28);
  BtnVazgec->SetCaption(QStringLiteral("Vazgeç"));
  // Cancels at once, whatever the search box holds, unlike KapatExecute.
  BtnVazgec->OnClick = [this](TObject *) { SetModalResult(mrCancel); };

  if (AGen9) {
    PanelVarsayilan = new TPanel(this);
    PanelVarsayilan->SetName(QStringLiteral("PanelVarsayilan"));
    PanelVarsayilan->SetParent(this);
    PanelVarsayilan->SetBevelOuter(bvLowered);
    PanelVarsayilan->SetBounds(12, 456, 656, 70);
    ZsgKontrol::Etiket(this, PanelVarsayilan, "LabelVarsayilanBaslik", QStringLiteral("Varsayılan Şirket:"), 8, 4);
    LabelVarsayilanSirket = ZsgKontrol::Etiket(this, PanelVarsayilan, "LabelVarsayilanSirket", QString(), 8, 24);
    LabelVarsayilanYil = ZsgKontrol::Etiket(this, PanelVarsayilan, "LabelVarsayilanYil", QString(), 8, 44);
    LabelVarsayilanSube = ZsgKontrol::Etiket(this, PanelVarsayilan, "LabelVarsayilanSube", QString(), 200, 44);
    // A starting height only; DoShow sets it again once it knows whether a default company is
    // saved.
    SetClientHeight(510);
  } else {
    StatusBar1 = new TStatusBar(this);
    StatusBar1->SetName(QStringLiteral("StatusBar1"));
    StatusBar1->SetParent(this);
    StatusBar1->AddPanel(QStringLiteral("Varsayılan Şirket / Çalışma Yılı / Şube"), 260);
    StatusBar1->AddPanel(QString(), 400);
    SetClientHeight(480);
  }

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  auto Eylem = [this](const char *AName, const QString &ACaption, TShortCut AKisayol) {
    auto *A = new TAction(this);
    A->SetName(QString::fromLatin1(AName));
    A->SetCaption(ACaption);
    A->SetShortCut(AKisayol);
    A->SetActionList(ActionList1);
    return A;
  };
  Kapat = Eylem("Kapat", QStringLiteral("Kapat"), ShortCut(VK_ESCAPE, TShiftState()));
  Kapat->OnExecute = [this](TObject *) { KapatExecute(); };
  // The function key codes are consecutive, so VK_F1 + 4 is F5, the key named in the hint of
  // EditArama.
  SirketAra = Eylem("SirketAra", QStringLiteral("Şirket Ara"), ShortCut(VK_F1 + 4, TShiftState()));
  SirketAra->OnExecute = [this](TObject *) { EditArama->SetFocus(); };
  VarsayilanYap = Eylem("VarsayilanYap", QStringLiteral("Varsayılan Yap"), 0);
  VarsayilanYap->SetHint(QStringLiteral("Varsayılan şirket olarak ata"));

  // Keys: Enter walks from the search box to the grid, the branch, the year and "Tamam".
  EditArama->OnChange = [this](TObject *) {
    if (!DkZSG)
      return;
    DkZSG->D_Sirket->HizliAra(EditArama->Text());
    // Refilled here too, so that the boxes fit the company the search leaves current even if the
    // list reported no scroll.
    KutulariDoldur();
  };
  EditArama->OnKeyPress = [this](TObject *, QChar &Key) {
    if (Key != QChar(13))
      return;
    Key = QChar();
    // When the search finds no company, the focus stays in the box and the text can be corrected.
    if (DkZSG && !DkZSG->D_Sirket->Sirket_Q->IsEmpty())
      DBGrid1->SetFocus();
  };
  DBGrid1->OnKeyDown = [this](TObject *, WORD &Key, TShiftState) {
    if (Key != VK_RETURN)
      return;
    Key = 0;
    // DoShow hides the branch box when SubeSecimiYap is off; Enter then goes straight to the year.
    if (ComboSube->isVisible())
      ComboSube->SetFocus();
    else
      ComboYil->SetFocus();
  };
  DBGrid1->OnDblClick = [this](TObject *) { TamamClick(); };
  SetKeyPreview(true);
  OnKeyDown = [this](TObject *, WORD &Key, TShiftState) {
    if (Key != VK_RETURN)
      return;
    // Key is zeroed only for the two boxes. Enter pressed elsewhere passes on unchanged, so the
    // grid and the search box still get it in their own handlers.
    if (focusWidget() == ComboSube) {
      Key = 0;
      ComboYil->SetFocus();
    } else if (focusWidget() == ComboYil) {
      Key = 0;
      BtnTamam->SetFocus();
    }
  };
  ComboYil->OnChange = [this](TObject *) {
    // Items are counted from 0 and rows from 1: item 2 selects row 3. This holds only while the
    // box lists the rows in dataset order, as KutulariDoldur fills it. Changes made during a fill
    // are ignored, because the cursor is then being moved by the fill itself.
    if (!FDolduruluyor && DkZSG)
      ZssSatiraGit(DkZSG->D_Sirket->Yil_Q, ComboYil->ItemIndex() + 1);
  };
  ComboSube->OnChange = [this](TObject *) {
    if (!FDolduruluyor && DkZSG)
      ZssSatiraGit(DkZSG->D_Sirket->Sube_Q, ComboSube->ItemIndex() + 1);
  };
}

TK_ZSGSirketSecF::~TK_ZSGSirketSecF() {
  if (DkZSG && DkZSG->D_Sirket && FEskiKaydirma)
    DkZSG->D_Sirket->Sirket_Q->AfterScroll = FEskiKaydirma;
}

// Call it once per form, with a non-null object. A second call on the same dataset would save this
// form's own handler as the old one, and the handler would then call itself without end.
void TK_ZSGSirketSecF::Bagla(TZenvaraSirketGenel *ADkZSG) {
  DkZSG = ADkZSG;
  TD_ZSGSirket *D = DkZSG->D_Sirket;
  Sirket_S->SetDataSet(D->Sirket_Q);
  // The boxes follow every move of the company list.
  FEskiKaydirma = D->Sirket_Q->AfterScroll;
  // The earlier handler runs first, so whatever it does to the year and branch datasets is done
  // before the boxes read them.
  D->Sirket_Q->AfterScroll = [this](TDataSet *ADs) {
    if (FEskiKaydirma)
      FEskiKaydirma(ADs);
    KutulariDoldur();
  };
}

// Rebuilds both boxes from their datasets and selects the item of each dataset's current row.
// Callers therefore place the cursors first and call this afterwards.
void TK_ZSGSirketSecF::KutulariDoldur() {
  if (!DkZSG)
    return;
  TD_ZSGSirket *D = DkZSG->D_Sirket;
  // Keeps the OnChange handlers of the boxes from moving the cursors while the items are replaced.
  FDolduruluyor = true;
  auto Doldur = [](TComboBox *C, TDataSet *Ds, const char *AAlan) {
    // Emptied before the test, so a closed dataset leaves an empty box instead of the previous
    // company's items.
    C->Items().Clear();
    if (!Ds->Active())
      return;
    // The loop runs the cursor to the end, so the row is remembered and restored. With the cursor
    // on row 2 of 3, all three texts are added, the cursor returns to row 2 and the box selects
    // item 1.
    const int Yer = Ds->RecNo();
    for (Ds->First(); !Ds->Eof(); Ds->Next())
      C->Items().Add(Ds->FieldByName(QLatin1String(AAlan))->AsString());
    ZssSatiraGit(Ds, Yer);
    C->SetItemIndex(Ds->IsEmpty() ? -1 : Yer - 1);
  };
  // The moves of the boxes' datasets do not scroll the company list: no recursion.
  Doldur(ComboYil, D->Yil_Q, "CALISMA_YILI");
  // The default branch is offered first in this form (generations 0 and 1).
  if (!FGen9 && ComboSube->isVisible() && DkZSG->IniFile && D->Sube_Q->Active()) {
    // The saved branch applies only while the saved default company is the current one; for
    // another company the branch cursor stays. The Locate has to precede the fill, because Doldur
    // takes the selected item from the cursor.
    const QString VS = DkZSG->IniFile->ReadString(QString(), QStringLiteral("VARSAYILAN_SIRKET_BLKODU"), QString());
    const QString VSube = DkZSG->IniFile->ReadString(QString(), QStringLiteral("VARSAYILAN_SUBE_KODU"), QString());
    if (!VSube.isEmpty() && VS == D->Sirket_Q->FieldByName(QStringLiteral("BLKODU"))->AsString())
      D->Sube_Q->Locate(QStringLiteral("SUBE_KODU"), Variant(QVariant(VSube)));
  }
  Doldur(ComboSube, D->Sube_Q, "SUBE_ADI");
  FDolduruluyor = false;
}

void TK_ZSGSirketSecF::DoShow() {
  TForm::DoShow();
  if (!DkZSG)
    return;
  TD_ZSGSirket *D = DkZSG->D_Sirket;
  if (TForm *Ana = ApplicationMainForm(); Ana && Ana != this) {
    // The form takes over the host's title. The title label follows only while it still has the
    // constructor's text, so a title set by the caller is kept.
    SetCaption(Ana->Caption());
    if (FGen9 && LabelBaslik->Caption() == QLatin1String("Şirket Seçimi"))
      LabelBaslik->SetCaption(Ana->Caption());
  }
  // Set before the boxes are filled, since KutulariDoldur and the Enter key both test whether the
  // branch box is visible.
  LabelSube->SetVisible(DkZSG->SubeSecimiYap);
  ComboSube->SetVisible(DkZSG->SubeSecimiYap);
  // The active year and branch are located after this call and before KutulariDoldur, which turns
  // the cursor rows into selected items. The year is held as text but located as a number.
  D->SirketDegisti();
  if (!DkZSG->TZenvaraSirketGenelBase::AktifCalismaYili.isEmpty() && D->Yil_Q->Active())
    D->Yil_Q->Locate(QStringLiteral("CALISMA_YILI"),
                     Variant(QVariant(DkZSG->TZenvaraSirketGenelBase::AktifCalismaYili.toInt())));
  if (DkZSG->SubeSecimiYap && !DkZSG->TZenvaraSirketGenelBase::AktifSubeKodu.isEmpty() && D->Sube_Q->Active())
    D->Sube_Q->Locate(QStringLiteral("SUBE_KODU"), Variant(QVariant(DkZSG->TZenvaraSirketGenelBase::AktifSubeKodu)));
  KutulariDoldur();
  // The default company.
  TMemIniFile *Ini = DkZSG->IniFile.get();
  // Without a settings file all three texts stay empty.
  const QString Ad = Ini ? Ini->ReadString(QString(), QStringLiteral("VARSAYILAN_SIRKET_ADI"), QString()) : QString();
  const QString Yil = Ini ? Ini->ReadString(QString(), QStringLiteral("VARSAYILAN_CALISMA_YILI"), QString()) : QString();
  const QString Sube = Ini ? Ini->ReadString(QString(), QStringLiteral("VARSAYILAN_SUBE_KODU"), QString()) : QString();
  if (StatusBar1) {
    // A name "Merkez" with branch "01" and year "2024" gives "Merkez / 01 / 2024"; without a
    // branch it gives "Merkez / 2024".
    StatusBar1->Panels(1)->SetText(Ad + QStringLiteral(" / ") +
                                   (Sube.isEmpty() ? QString() : Sube + QStringLiteral(" / ")) + Yil);
  } else {
    LabelVarsayilanSirket->SetCaption(Ad);
    LabelVarsayilanYil->SetCaption(Yil);
    LabelVarsayilanSube->SetCaption(Sube);
    PanelVarsayilan->SetVisible(!Ad.isEmpty());
    // The default block ends at 456 + 70 = 526, so 534 leaves 8 pixels below it; with no default
    // the block is hidden and the form is shorter.
    SetClientHeight(Ad.isEmpty() ? 510 : 534);
  }
  VarsayilanYap->SetVisible(!DigerSirketSec);
  VarsayilanYap->SetEnabled(!DigerSirketSec);
  DBGrid1->SetFocus();
}

// Works in two steps: with the focus in a filled search box the first call only empties it, and
// the next one cancels the form.
void TK_ZSGSirketSecF::KapatExecute() {
  if (focusWidget() == EditArama && !EditArama->Text().isEmpty()) {
    // The signals are not blocked here, unlike in DoClose, so the search runs again with the empty
    // text.
    EditArama->clear();
    EditArama->SetFocus();
    return;
  }
  SetModalResult(mrCancel);
}

void TK_ZSGSirketSecF::TamamClick() {
  if (!DkZSG)
    return;
  TD_ZSGSirket *D = DkZSG->D_Sirket;
  try {
    // A refusal, by false or by EAbort, leaves the form open with the Secilen_ fields and the
    // settings untouched. Other exceptions pass on to the caller.
    if (!D->SecimiAl(DigerSirketSec))
      return;
  } catch (const EAbort &) {
    return;
  }
  // The choice is copied into fields because DoClose changes the filter and needs these values to
  // find the records again.
  Secilen_SirketBlKodu = D->Sirket_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  Secilen_CalismaYili = D->Yil_Q->FieldByName(QStringLiteral("CALISMA_YILI"))->AsString();
  // The branch is empty when the branch dataset is closed or has no rows.
  Secilen_SubeKodu = D->Sube_Q->Active() && !D->Sube_Q->IsEmpty()
                         ? D->Sube_Q->FieldByName(QStringLiteral("SUBE_KODU"))->AsString()
                         : QString();
  if (CheckVarsayilan->Checked() && DkZSG->IniFile) {
    TMemIniFile *Ini = DkZSG->IniFile.get();
    // Stored as decimal text, the form in which KutulariDoldur compares it with the current
    // company's BLKODU.
    Ini->WriteString(QString(), QStringLiteral("VARSAYILAN_SIRKET_BLKODU"), QString::number(Secilen_SirketBlKodu));
    Ini->WriteString(QString(), QStringLiteral("VARSAYILAN_SIRKET_ADI"),
                     D->Sirket_Q->FieldByName(QStringLiteral("KISA_ADI"))->AsString());
    Ini->WriteString(QString(), QStringLiteral("VARSAYILAN_CALISMA_YILI"), Secilen_CalismaYili);
    Ini->WriteString(QString(), QStringLiteral("VARSAYILAN_SUBE_KODU"), Secilen_SubeKodu);
    // TMemIniFile keeps the writes in memory until this call puts them in the file.
    Ini->UpdateFile();
  }
  SetModalResult(mrOk);
}

void TK_ZSGSirketSecF::DoClose(TCloseAction &Action) {
  TForm::DoClose(Action);
  // caNone means the close was refused, so the filter and the cursors must stay as they are.
  if (!DkZSG || Action == caNone)
    return;
  TD_ZSGSirket *D = DkZSG->D_Sirket;
  // The search filter goes; the register is left on the choice or back on the active one.
  {
    // Clearing the text would otherwise start another search; the filter is taken off directly
    // below.
    const QSignalBlocker B(EditArama);
    EditArama->clear();
  }
  D->Sirket_Q->SetFiltered(false);
  D->Sirket_Q->OnFilterRecord = nullptr;
  if (ModalResult() == mrOk && DigerSirketSec) {
    // The company goes first: its move can run KutulariDoldur, which may put the branch cursor on
    // the saved default. The chosen branch and year are therefore located after it.
    D->Sirket_Q->Locate(QStringLiteral("BLKODU"), Variant(QVariant(Secilen_SirketBlKodu)));
    if (D->Sube_Q->Active())
      D->Sube_Q->Locate(QStringLiteral("SUBE_KODU"), Variant(QVariant(Secilen_SubeKodu)));
    if (D->Yil_Q->Active())
      D->Yil_Q->Locate(QStringLiteral("CALISMA_YILI"), Variant(QVariant(Secilen_CalismaYili.toInt())));
  } else {
    // Reached on cancel, and also after "Tamam" when DigerSirketSec is off.
    D->AktifSirketiSec();
  }
}

void TK_ZSGSirketSecF::mousePressEvent(QMouseEvent *AEvent) {
  // The panel is a direct child of the form, so its geometry and the event position use the same
  // coordinates.
  FSuruklaniyor = FGen9 && PanelBaslik->geometry().contains(AEvent->position().toPoint());
  // Remembers where the window was gripped. With the window at (100, 50) and a press at (130, 60)
  // the offset is (30, 10); moving the mouse to (230, 160) puts the window at (200, 150).
  FSurukle = AEvent->globalPosition().toPoint() - frameGeometry().topLeft();
  TForm::mousePressEvent(AEvent);
}

void TK_ZSGSirketSecF::mouseMoveEvent(QMouseEvent *AEvent) {
  // The flag is not cleared on release; the test of the held left button is what ends the drag.
  if (FSuruklaniyor && (AEvent->buttons() & Qt::LeftButton))
    move(AEvent->globalPosition().toPoint() - FSurukle);
  TForm::mouseMoveEvent(AEvent);
}
