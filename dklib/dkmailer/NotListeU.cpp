#include "dklib/dkmailer/NotListeU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkmailer/DkNot1U.h"
#include "dklib/dkmailer/DkNotU.h"

#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

TNotListeF::TNotListeF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("NotListeF"));
  SetPosition(poScreenCenter);
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(523);
  SetClientHeight(342);
  SetCaption(QStringLiteral("Not"));
  if (TForm *Main = ApplicationMainForm())
    SetCaption(Main->Caption());

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetTitle(QStringLiteral("Not Listesi"));

  Not_T = new TDkMemoryData(this);
  Not_T->SetName(QStringLiteral("Not_T"));
  Not_T->FieldDefs().Add(QStringLiteral("GOSTER"), ftBoolean);
  Not_T->FieldDefs().Add(QStringLiteral("ALARM"), ftBoolean);
  Not_T->FieldDefs().Add(QStringLiteral("TARIH"), ftDate);
  Not_T->FieldDefs().Add(QStringLiteral("SAAT"), ftTime);
  Not_T->FieldDefs().Add(QStringLiteral("NOT"), ftWideString, 255);
  Not_T->FieldDefs().Add(QStringLiteral("YOL"), ftWideString, 255);
  Not_T->CreateDataSet();
  for (const char *B : {"GOSTER", "ALARM"})
    if (auto *BF = dynamic_cast<TBooleanField *>(Not_T->FieldByName(QString::fromLatin1(B))))
      BF->DisplayValues = QStringLiteral("Evet;Hayır");
  DataSource1 = new TDataSource(this);
  DataSource1->SetName(QStringLiteral("DataSource1"));
  DataSource1->SetDataSet(Not_T);

  auto *Alt = new TPanel(this);
  Alt->SetParent(this);
  Alt->SetBevelOuter(bvNone);
  Alt->SetHeight(62);
  Alt->SetAlign(alBottom);
  LabelBilgi = new TLabel(this);
  LabelBilgi->SetName(QStringLiteral("LabelBilgi"));
  LabelBilgi->SetParent(Alt);
  LabelBilgi->SetAutoSize(false);
  LabelBilgi->SetWordWrap(true);
  LabelBilgi->SetBounds(6, 2, 511, 28);
  LabelBilgi->SetCaption(QStringLiteral(" Notların görünürlük durumunu, Tablo üzerinde \"Görünsün\"  sütununa mouse ile "
                                        "çift tıklayarak değiştirebilirsiniz."));
  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Kapat = new TAction(this);
  Kapat->SetName(QStringLiteral("Kapat"));
  Kapat->SetCaption(QStringLiteral("Kapat"));
  Kapat->SetShortCut(TextToShortCut(QStringLiteral("Esc")));
  Kapat->SetActionList(ActionList1);
  Kapat->OnExecute = [this](TObject *) { Close(); };
  BtnKapat = new TButton(this);
  BtnKapat->SetName(QStringLiteral("BtnKapat"));
  BtnKapat->SetParent(Alt);
  BtnKapat->SetAction(Kapat);
  BtnKapat->SetBounds(417, 32, 100, 25);

  DKRXDBGrid1 = new TDBGrid(this);
  DKRXDBGrid1->SetName(QStringLiteral("DKRXDBGrid1"));
  DKRXDBGrid1->SetParent(this);
  DKRXDBGrid1->SetAlign(alClient);
  DKRXDBGrid1->SetReadOnly(true);
  DKRXDBGrid1->SetOptions(DKRXDBGrid1->Options() & ~dgEditing);
  DKRXDBGrid1->SetDataSource(DataSource1);
  struct TKolon {
    const char *Alan;
    const char *Baslik;
    int Genislik;
  };
  // The form's own columns in place of the dataset's.
  DKRXDBGrid1->Columns().BeginUpdate();
  DKRXDBGrid1->Columns().Clear();
  for (const TKolon &K : {TKolon{"GOSTER", "Görünsün", 63}, TKolon{"ALARM", "Alarm", 40}, TKolon{"TARIH", "Tarih", 80},
                          TKolon{"SAAT", "Saat", 64}, TKolon{"NOT", "Not", 240}}) {
    TColumn *C = DKRXDBGrid1->Columns().Add();
    C->SetFieldName(QString::fromLatin1(K.Alan));
    C->Title().SetCaption(QString::fromUtf8(K.Baslik));
    C->SetWidth(K.Genislik);
  }
  DKRXDBGrid1->Columns().EndUpdate();
  DKRXDBGrid1->OnDblClick = [this](TObject *) { GridDblClick(); };

  OnShow = [this](TObject *) {
    if (DkGenel)
      DkGenel->ControlDilYukle(this);
    ListeDoldur();
  };
}

TNotListeF::~TNotListeF() = default;

void TNotListeF::ListeDoldur() {
  if (!NotComp)
    return;
  Not_T->DisableControls();
  Not_T->SetIndexFieldNames(QString());
  Not_T->EmptyDataSet();
  for (const QString &Yol : NotComp->NotDosyalari()) {
    TStringList V;
    TDkNot::DosyaOku(Yol, V);
    TDateTime Saat = 0;
    TryEncodeTime(StrToIntDef(V.Values(QStringLiteral("D_SAAT1")), 8),
                  StrToIntDef(V.Values(QStringLiteral("D_SAAT2")), 0), 0, 0, Saat);
    Not_T->Append();
    Not_T->FieldByName(QStringLiteral("GOSTER"))->SetAsBoolean(TDkNot::NotBool(V.Values(QStringLiteral("D_GOSTER"))));
    Not_T->FieldByName(QStringLiteral("ALARM"))->SetAsBoolean(TDkNot::NotBool(V.Values(QStringLiteral("D_ALARM"))));
    Not_T->FieldByName(QStringLiteral("TARIH"))->SetAsDateTime(StrToFloatDef(V.Values(QStringLiteral("D_TARIH")), 0));
    Not_T->FieldByName(QStringLiteral("SAAT"))->SetAsDateTime(Saat);
    Not_T->FieldByName(QStringLiteral("NOT"))
        ->SetAsString(TDkNot::DecodeLineBreak(V.Values(QStringLiteral("D_NOT"))).left(255));
    Not_T->FieldByName(QStringLiteral("YOL"))->SetAsString(Yol);
    Not_T->Post();
  }
  Not_T->SetIndexFieldNames(QStringLiteral("TARIH;SAAT"));
  Not_T->First();
  Not_T->EnableControls();
}

void TNotListeF::GridDblClick() {
  if (Not_T->IsEmpty() || !NotComp)
    return;
  TField *Alan = DKRXDBGrid1->SelectedField();
  if (!Alan)
    return;
  const QString Yol = Not_T->FieldByName(QStringLiteral("YOL"))->AsString();
  if (Alan->FieldName() == QLatin1String("GOSTER")) {
    const bool Goster = !Alan->AsBoolean();
    Not_T->Edit();
    Alan->SetAsBoolean(Goster);
    Not_T->Post();
    if (!FileExists(Yol))
      return;
    TDkNot::DegerKaydet(Yol, QStringLiteral("D_GOSTER"), Goster ? QStringLiteral("-1") : QStringLiteral("0"));
    if (TDkNot1F *W = NotComp->NotPenceresi(ExtractFileName(Yol))) {
      if (Goster)
        W->ShowNoActivate();
      else
        W->Hide();
    }
  } else if (Alan->FieldName() == QLatin1String("ALARM")) {
    const bool Alarm = !Alan->AsBoolean();
    Not_T->Edit();
    Alan->SetAsBoolean(Alarm);
    Not_T->Post();
    if (!FileExists(Yol))
      throw Exception(QStringLiteral("Not dosyası bulunamadı: %1").arg(Yol));
    TDkNot::DegerKaydet(Yol, QStringLiteral("D_ALARM"), Alarm ? QStringLiteral("-1") : QStringLiteral("0"));
  }
}
