#include "dklib/dkmailer/DkNot2U.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkmailer/DkNot1U.h"
#include "dklib/dkmailer/DkNotU.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

namespace {

TLabel *Etiket(TForm *AForm, const QString &ACaption, int ALeft, int ATop) {
  auto *L = new TLabel(AForm);
  L->SetParent(AForm);
  L->SetCaption(ACaption);
  L->SetLeft(ALeft);
  L->SetTop(ATop);
  return L;
}

QString Iki(int A) { return QStringLiteral("%1").arg(A, 2, 10, QLatin1Char('0')); }

} // namespace

TDkNot2F::TDkNot2F(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("DkNot2F"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetPosition(poScreenCenter);
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(268);
  SetClientHeight(248);
  if (TForm *Main = ApplicationMainForm())
    SetCaption(Main->Caption());

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetTitle(QStringLiteral("Not Kayıt"));

  Etiket(this, QStringLiteral("Tarih"), 8, 42);
  DateTimePicker1 = new TDateEdit(this);
  DateTimePicker1->SetName(QStringLiteral("DateTimePicker1"));
  DateTimePicker1->SetParent(this);
  DateTimePicker1->SetBounds(70, 38, 190, 21);
  DateTimePicker1->SetDate(Date());

  Etiket(this, QStringLiteral("Saat"), 8, 68);
  ComboBox1 = new TComboBox(this);
  ComboBox1->SetName(QStringLiteral("ComboBox1"));
  ComboBox1->SetParent(this);
  ComboBox1->SetStyle(csDropDownList);
  ComboBox1->SetBounds(70, 64, 50, 21);
  for (int I = 0; I < 24; ++I)
    ComboBox1->Items().Add(Iki((I + 8) % 24));
  ComboBox1->SetItemIndex(0);
  Etiket(this, QStringLiteral(":"), 124, 68);
  ComboBox2 = new TComboBox(this);
  ComboBox2->SetName(QStringLiteral("ComboBox2"));
  ComboBox2->SetParent(this);
  ComboBox2->SetStyle(csDropDownList);
  ComboBox2->SetBounds(132, 64, 50, 21);
  for (int I = 0; I < 60; I += 5)
    ComboBox2->Items().Add(Iki(I));
  ComboBox2->SetItemIndex(0);

  Etiket(this, QStringLiteral("Hatırlatma"), 8, 94);
  CheckALARM = new TCheckBox(this);
  CheckALARM->SetName(QStringLiteral("CheckALARM"));
  CheckALARM->SetParent(this);
  CheckALARM->SetCaption(QStringLiteral("Alarm"));
  CheckALARM->SetBounds(70, 92, 80, 19);
  CheckGOSTER = new TCheckBox(this);
  CheckGOSTER->SetName(QStringLiteral("CheckGOSTER"));
  CheckGOSTER->SetParent(this);
  CheckGOSTER->SetCaption(QStringLiteral("Görünsün"));
  CheckGOSTER->SetBounds(160, 92, 100, 19);
  CheckGOSTER->SetChecked(true);

  Memo1 = new TMemo(this);
  Memo1->SetName(QStringLiteral("Memo1"));
  Memo1->SetParent(this);
  Memo1->SetBounds(8, 116, 252, 92);
  QPalette P = Memo1->palette();
  P.setColor(QPalette::Base, ColorToQColor(9628664));
  Memo1->setPalette(P);

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Kaydet = new TAction(this);
  Kaydet->SetName(QStringLiteral("Kaydet"));
  Kaydet->SetCaption(QStringLiteral("Kaydet"));
  Kaydet->SetShortCut(TextToShortCut(QStringLiteral("F2")));
  Kaydet->SetActionList(ActionList1);
  Kaydet->OnExecute = [this](TObject *) { KaydetExecute(); };
  Kapat = new TAction(this);
  Kapat->SetName(QStringLiteral("Kapat"));
  Kapat->SetCaption(QStringLiteral("Vazgeç"));
  Kapat->SetShortCut(TextToShortCut(QStringLiteral("Esc")));
  Kapat->SetActionList(ActionList1);
  Kapat->OnExecute = [this](TObject *) { Close(); };

  BtnKaydet = new TButton(this);
  BtnKaydet->SetName(QStringLiteral("BtnKaydet"));
  BtnKaydet->SetParent(this);
  BtnKaydet->SetAction(Kaydet);
  BtnKaydet->SetBounds(8, 216, 120, 25);
  BtnVazgec = new TButton(this);
  BtnVazgec->SetName(QStringLiteral("BtnVazgec"));
  BtnVazgec->SetParent(this);
  BtnVazgec->SetAction(Kapat);
  BtnVazgec->SetBounds(140, 216, 120, 25);

  OnShow = [this](TObject *) {
    if (DkGenel)
      DkGenel->ControlDilYukle(this);
  };
}

TDkNot2F::~TDkNot2F() = default;

void TDkNot2F::DegerleriDoldur(const TStringList &AValues) {
  DateTimePicker1->SetDate(StrToFloatDef(AValues.Values(QStringLiteral("D_TARIH")), 0));
  ComboBox1->SetItemIndex(ComboBox1->Items().IndexOf(AValues.Values(QStringLiteral("D_SAAT1"))));
  ComboBox2->SetItemIndex(ComboBox2->Items().IndexOf(AValues.Values(QStringLiteral("D_SAAT2"))));
  Memo1->SetText(TDkNot::DecodeLineBreak(AValues.Values(QStringLiteral("D_NOT"))));
  CheckALARM->SetChecked(TDkNot::NotBool(AValues.Values(QStringLiteral("D_ALARM"))));
  CheckGOSTER->SetChecked(TDkNot::NotBool(AValues.Values(QStringLiteral("D_GOSTER"))));
}

void TDkNot2F::KaydetExecute() {
  // 1. Hour and minute are needed.
  if (ComboBox1->Text().isEmpty() || ComboBox2->Text().isEmpty()) {
    const QString M = QStringLiteral("Geçersiz tarih girdiniz.");
    if (DkGenel)
      DkGenel->MesajBilgi(DkGenel->_(M), 1);
    return;
  }
  NotComp->ParentFormKontrol();
  // 2., 3. A new note gets a new file; an edited one keeps its file and its position.
  const bool Yeni = !Duzenleme || DsyAdi.isEmpty();
  const QString Ad = Yeni ? NotComp->YeniDosyaAdi() : DsyAdi;
  const QString Yol = NotComp->NotDizini() + Ad;
  TStringList Values;
  if (!Yeni && FileExists(Yol))
    TDkNot::DosyaOku(Yol, Values);
  if (Yeni) {
    Values.SetValues(QStringLiteral("D_UST"), QStringLiteral("0"));
    Values.SetValues(QStringLiteral("D_SOL"), QStringLiteral("0"));
  }
  // 4.
  Values.SetValues(QStringLiteral("D_TARIH"), FloatToStr(DateOf(DateTimePicker1->Date())));
  Values.SetValues(QStringLiteral("D_SAAT1"), ComboBox1->Text());
  Values.SetValues(QStringLiteral("D_SAAT2"), ComboBox2->Text());
  Values.SetValues(QStringLiteral("D_ALARM"), CheckALARM->Checked() ? QStringLiteral("-1") : QStringLiteral("0"));
  Values.SetValues(QStringLiteral("D_NOT"), TDkNot::EncodeLineBreak(Memo1->Text()));
  Values.SetValues(QStringLiteral("D_GOSTER"), CheckGOSTER->Checked() ? QStringLiteral("-1") : QStringLiteral("0"));
  // 5.
  ForceDirectories(NotComp->NotDizini());
  TDkNot::DosyaYaz(Yol, Values);
  // 6. The new note's window at the top-left corner.
  if (Yeni) {
    auto *W = CreateForm<TDkNot1F>(NotComp->ParentForm());
    W->DkGenel = DkGenel;
    W->NotComp = NotComp;
    W->SetBounds(0, 0, W->Width(), W->Height());
    W->Label3->SetCaption(DateToStr(DateOf(DateTimePicker1->Date())));
    W->Label4->SetCaption(ComboBox1->Text() + QLatin1Char(':') + ComboBox2->Text());
    W->Label5->SetCaption(Memo1->Text());
    W->Image1->SetVisible(CheckALARM->Checked());
    W->SetCaption(Ad);
    W->Show();
  }
  // 7.
  SetModalResult(mrOk);
}
