/*
 * Edits one entry of the tools menu, or creates a new one, in a modal dialog. The caller runs
 * Hazirla first, which stores the target and loads the fields, and then shows the form. The
 * target's lists are written only in BtnTamamClick, after its checks, so cancelling leaves them as
 * they were. One list index covers both kinds of item: positions below the count of Sabitler
 * belong there, the rest to Tanimlar.
 */
#include "dklib/navigation/K_DkAracEkleU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DkAraclar.h"
#include "dklib/navigation/K_PKFGenelU.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <QFileDialog>
#include <QFileInfo>

TK_DkAracEkleF::TK_DkAracEkleF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_DkAracEkleF"));
  SetBorderStyle(bsSingle);
  SetPosition(poMainFormCenter);
  SetClientWidth(400);
  SetClientHeight(230);
  if (TForm *M = ApplicationMainForm())
    SetCaption(M->Caption());

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetTitle(QStringLiteral("Menü Ekle/Düzenle"));

  // Takes the member pointer by reference, so the label is both created and stored in one call.
  auto Label = [this](TLabel *&ALabel, const char *AName, const char *ACaption, int ATop) {
    ALabel = new TLabel(this);
    ALabel->SetName(QString::fromLatin1(AName));
    ALabel->SetParent(this);
    ALabel->SetBounds(12, ATop, 110, 20);
    ALabel->SetCaption(QString::fromUtf8(ACaption));
  };
  Label(Label1, "Label1", "Program Adı", 72);
  Label(Label2, "Label2", "Program Yolu", 104);
  Label(Label3, "Label3", "Kısayol", 136);
  EditAdi = new TEdit(this);
  EditAdi->SetName(QStringLiteral("EditAdi"));
  EditAdi->SetParent(this);
  EditAdi->SetBounds(126, 70, 262, 24);
  EditYol = new TsComboEdit(this);
  EditYol->SetName(QStringLiteral("EditYol"));
  EditYol->SetParent(this);
  EditYol->SetBounds(126, 102, 262, 24);
  EditYol->OnButtonClick = [this](TObject *) { EditYolButtonClick(); };
  ComboKisayol = new TComboBox(this);
  ComboKisayol->SetName(QStringLiteral("ComboKisayol"));
  ComboKisayol->SetParent(this);
  ComboKisayol->SetBounds(126, 134, 160, 24);
  ComboKisayol->SetStyle(csDropDownList);
  {
    // The form is built without an owner just to supply the shortcut names and is destroyed at the
    // end of the block. The first entry stands for no shortcut, see BtnTamamClick.
    TK_PKFGenelF Genel(nullptr);
    for (const QString &S : Genel.KisayolListesi())
      ComboKisayol->Items().Add(S);
  }

  BtnTamam = new TButton(this);
  BtnTamam->SetName(QStringLiteral("BtnTamam"));
  BtnTamam->SetParent(this);
  BtnTamam->SetBounds(188, 186, 96, 30);
  BtnTamam->SetCaption(QStringLiteral("Tamam"));
  BtnTamam->OnClick = [this](TObject *) { BtnTamamClick(); };
  BtnIptal = new TButton(this);
  BtnIptal->SetName(QStringLiteral("BtnIptal"));
  BtnIptal->SetParent(this);
  BtnIptal->SetBounds(292, 186, 96, 30);
  BtnIptal->SetCaption(QStringLiteral("İptal"));
  BtnIptal->SetModalResult(mrCancel);

  auto *Actions = new TActionList(this);
  Actions->SetName(QStringLiteral("ActionList1"));
  auto *Kapat = new TAction(this);
  Kapat->SetName(QStringLiteral("Kapat"));
  Kapat->SetShortCut(TextToShortCut(QStringLiteral("Esc")));
  Kapat->SetActionList(Actions);
  // Esc gives the same result as the "İptal" button, and neither writes anything back.
  Kapat->OnExecute = [this](TObject *) { SetModalResult(mrCancel); };
  BeginLoading();
  EndLoading();
}

TK_DkAracEkleF::~TK_DkAracEkleF() = default;

// Before Hazirla has set FAraclar, or without a core component, the text comes back untranslated.
QString TK_DkAracEkleF::Tr(const QString &AText) const {
  return FAraclar && FAraclar->DkGenel ? FAraclar->DkGenel->_(AText) : AText;
}

// In edit mode AListIndex must be an existing position of the combined list, as it is not checked
// here; in add mode it is not used to find an item.
void TK_DkAracEkleF::Hazirla(TDkAraclar *AAraclar, bool AEkle, int AListIndex, const QString &ADisplay) {
  FAraclar = AAraclar;
  FEkle = AEkle;
  FIndex = AListIndex;
  ComboKisayol->SetItemIndex(0);
  if (AEkle || !AAraclar)
    return;
  const int Sabit = AAraclar->Sabitler.Count();
  // With 3 fixed items, index 1 is Sabitler item 1 and index 5 is Tanimlar item 2 (5 - 3).
  const TAraclarItem &A =
      AListIndex < Sabit ? AAraclar->Sabitler.GetItem(AListIndex) : AAraclar->Tanimlar.GetItem(AListIndex - Sabit);
  // The shown text is used and not the stored caption, because a fixed item's caption appears
  // translated in the list.
  EditAdi->SetText(ADisplay);
  EditAdi->SetReadOnly(AListIndex < Sabit); // only a user item's name may change
  EditYol->SetText(A.FileName);
  // A shortcut that is not among the choices gives -1 and falls back to the first entry.
  const int K = ComboKisayol->Items().IndexOf(A.ShortCut);
  ComboKisayol->SetItemIndex(K >= 0 ? K : 0);
}

void TK_DkAracEkleF::EditYolButtonClick() {
  // A set DosyaSec replaces the file dialog entirely; an empty path from either means cancelled
  // and leaves both fields alone.
  const QString Yol =
      DosyaSec ? DosyaSec(this) : OpenFileName(this, Tr(QStringLiteral("Program Yolu")), EditYol->Text(), QString());
  if (Yol.isEmpty())
    return;
  EditYol->SetText(Yol);
  // The name is taken from the path with its extension, so /opt/calc.exe gives "calc.exe",
  // replacing what was typed before.
  EditAdi->SetText(QFileInfo(Yol).fileName());
}

void TK_DkAracEkleF::BtnTamamClick() {
  if (EditAdi->Text().isEmpty()) {
    if (FAraclar && FAraclar->DkGenel)
      FAraclar->DkGenel->MesajBilgi(Tr(QStringLiteral("Program adını girmelisiniz.")), 1);
    // Returning without a modal result keeps the dialog open for another try, even when there is
    // no core component to show the message.
    return;
  }
  if (!FAraclar)
    return;
  const int Sabit = FAraclar->Sabitler.Count();
  // The item is chosen, or appended, only after the checks have passed, so a refused name never
  // leaves an empty entry in Tanimlar.
  TAraclarItem *A = nullptr;
  if (FEkle)
    A = &FAraclar->Tanimlar.Add();
  else if (FIndex < Sabit)
    A = &FAraclar->Sabitler.GetItem(FIndex);
  else
    A = &FAraclar->Tanimlar.GetItem(FIndex - Sabit);
  // A fixed item keeps its caption as the host set it (the list shows it translated).
  if (FEkle || FIndex >= Sabit)
    A->Caption = EditAdi->Text();
  A->FileName = EditYol->Text();
  // Position 0 and no selection are both stored as an empty shortcut; from position 1 on the
  // entry's own text is stored.
  A->ShortCut = ComboKisayol->ItemIndex() > 0 ? ComboKisayol->Text() : QString();
  SetModalResult(mrOk);
}
