// The sort panel of the list forms: its page, the sortable fields of the list query, the
// ORDER BY line of the user's choice, and the choice kept per form in "FilterSort.Ini".
//
// "FilterSort.Ini" is, despite its name, a file of fixed records of 541 bytes without a
// header: the key (a length byte and up to 30 characters: prefix and form class name),
// five sort fields (a length byte and up to 100 characters each) and five descending
// flags (one byte each). Texts are Windows-1254; the bytes after a text are zero. A key
// longer than 30 characters is compared cut to 30 characters when saving and loading,
// so such a form finds its record again (two keys that share their first 30 characters
// share a record).
#include "dklib/core/general/DkGenelU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkEditU.h"
#include "dklib/controls/filter/FR_FiltreSiralamaU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkIBQueryU.h"
#include "dklib/core/data/DkTempDataU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <QCollator>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <set>

namespace {

constexpr int CRecordSize = 541;
constexpr int CKeyLength = 30;
constexpr int CFieldLength = 100;
constexpr int CFieldOffset = 31;
constexpr int CFlagOffset = 536;

// A length byte and the text (Windows-1254, cut to AMax characters) at AOffset.
void PutShortString(QByteArray &ARecord, int AOffset, const QString &AText, int AMax) {
  const QByteArray B = StringToCp1254(AText.left(AMax));
  ARecord[AOffset] = char(B.size());
  for (int I = 0; I < B.size(); ++I)
    ARecord[AOffset + 1 + I] = B[I];
}

QString GetShortString(const QByteArray &AData, int AOffset, int AMax) {
  const int Len = std::min<int>(static_cast<unsigned char>(AData[AOffset]), AMax);
  return Cp1254ToString(AData.mid(AOffset + 1, Len));
}

// The record file: read whole (created empty when missing).
QByteArray ReadSortFile(const QString &APath) {
  QFile F(APath);
  if (!F.exists()) {
    if (!F.open(QIODevice::WriteOnly))
      throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(APath, F.errorString()));
    return QByteArray();
  }
  if (!F.open(QIODevice::ReadOnly))
    throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(APath, F.errorString()));
  return F.readAll();
}

// The offset of the record with the key, -1 when none.
int FindRecord(const QByteArray &AData, const QString &AKey) {
  const QString Key = AKey.left(CKeyLength);
  for (int Off = 0; Off + CRecordSize <= AData.size(); Off += CRecordSize)
    if (GetShortString(AData, Off, CKeyLength) == Key)
      return Off;
  return -1;
}

// The key of the choice: the prefix and the class name of the form (of the frame's form
// for the sort frame).
QString SortKey(TComponent *AForm, const QString &APrefix) {
  TComponent *Form = AForm;
  if (auto *Frame = dynamic_cast<TFR_FiltreSiralama *>(AForm)) {
    TComponent *Up = Frame->ParentForm();
    if (!Up)
      for (Up = Frame->Owner(); Up && !dynamic_cast<TForm *>(Up); Up = Up->Owner()) {
      }
    if (Up)
      Form = Up;
  }
  return APrefix + (Form ? Form->ClassName() : QString());
}

// Caption and value pairs sorted by caption as a sorted combo box orders them (case-blind,
// in the user's locale); a stable sort keeps equal captions in their order.
void SortPairs(QStringList &ACaptions, QStringList &AValues) {
  QStringList Joined;
  for (int I = 0; I < ACaptions.size(); ++I)
    Joined << ACaptions[I] + QStringLiteral("/*") + AValues.value(I);
  QCollator Collator;
  Collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::stable_sort(Joined.begin(), Joined.end(), [&Collator](const QString &A, const QString &B) {
    return Collator.compare(A, B) < 0;
  });
  ACaptions.clear();
  AValues.clear();
  for (const QString &J : Joined) {
    const qsizetype P = J.indexOf(QStringLiteral("/*"));
    ACaptions << J.left(P);
    AValues << J.mid(P + 2);
  }
}

} // namespace

TTabSheet *TDkGenelCmp::CreateFilterSortPage(TPageControl *Page, int PageIndex, TKeyPressEvent KeyPress) {
  auto *Sheet = new TTabSheet(Page->Owner());
  Sheet->SetName(QStringLiteral("TabSIRA"));
  Sheet->SetCaption(_(QStringLiteral("Sıralama")));
  Sheet->SetPageControl(Page);
  if (PageIndex != -1)
    Sheet->SetPageIndex(PageIndex);
  auto *Frame = new TFR_FiltreSiralama(Page->Owner());
  Frame->SetName(QStringLiteral("FR_FilterSort1"));
  Frame->SetParent(Sheet);
  Frame->SetAlign(alTop);
  for (int I = 0; I < 5; ++I)
    Frame->ComboSIRA(I)->OnDropDown = [](TObject *Sender) { ComboDropDown(Sender); };
  Frame->SetKeyPress(std::move(KeyPress));
  return Sheet;
}

void TDkGenelCmp::FFormSiralamaComboAktar(TDataSet *Query, const QList<TDkLangComboBox *> &Combos) {
  // 1.
  for (TDkLangComboBox *C : Combos)
    if (C) {
      C->Items().Clear();
      C->FieldList().Clear();
    }
  TDkLangComboBox *First = Combos.value(0);
  if (!First || !Query)
    return;
  // 2. The tables the query draws on.
  std::set<QString> Tables;
  for (TField *F : Query->Fields())
    if (const QString O = GetOrigin(F->Origin); !O.trimmed().isEmpty())
      Tables.insert(O.section(QLatin1Char('.'), 0, 0));
  // 3. Every field with an origin that is no blob.
  QStringList Captions, Values;
  for (TField *F : Query->Fields()) {
    const QString O = GetOrigin(F->Origin);
    if (O.trimmed().isEmpty())
      continue;
    switch (F->DataType()) {
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftWideMemo:
      continue;
    default:
      break;
    }
    QString Caption = _(O);
    if (Tables.size() >= 2)
      Caption += QStringLiteral(" (") + _(O.section(QLatin1Char('.'), 0, 0)) + QLatin1Char(')');
    if (Caption.contains(QStringLiteral("OZELALANTANIM_")) && OzelAlanQuery) {
      // Custom fields show their user-given titles.
      const QString Key = F->FieldName().section(QLatin1Char('_'), 1);
      bool IsNumber = false;
      const qint64 Code = Key.toLongLong(&IsNumber);
      if (OzelAlanQuery->Active() &&
          OzelAlanQuery->Locate(QStringLiteral("BLKODU"), IsNumber ? Variant(Code) : Variant(Key)))
        Caption = OzelAlanQuery->FieldByName(QStringLiteral("BASLIK"))->AsString();
    }
    Captions << Caption;
    Values << O;
  }
  // 4.
  SortPairs(Captions, Values);
  Captions.prepend(_(QStringLiteral("Yok")));
  Values.prepend(QString());
  // 5.
  for (TDkLangComboBox *C : Combos)
    if (C) {
      C->Items().Assign(Captions);
      C->FieldList().Assign(Values);
    }
}

void TDkGenelCmp::FFormSiraComboSirala(TComponent *Combo) {
  auto Sort = [](TStrings &AItems, TStrings &AValues) {
    QStringList C = AItems.ToStringList(), V = AValues.ToStringList();
    SortPairs(C, V);
    AItems.Assign(C);
    AValues.Assign(V);
  };
  if (auto *L = dynamic_cast<TDkLangComboBox *>(Combo)) {
    Sort(L->Items(), L->FieldList());
  } else if (auto *D = dynamic_cast<TDkDBComboBox *>(Combo)) {
    Sort(D->Items(), D->Values());
  } else if (auto *E = dynamic_cast<TDkLangEditBase *>(Combo)) {
    Sort(E->DK_Items(), E->DK_Values());
  }
}

QString TDkGenelCmp::FFormSiralamaSQLAktar(TComponent *Form, TDataSet *Ds, const QString &Prefix) {
  TComponent *Area = Form->FindComponent(QStringLiteral("FR_FilterSort1"));
  if (!Area)
    Area = Form;
  auto Combo = [&](int I) {
    return dynamic_cast<TDkLangComboBox *>(Area->FindComponent(Prefix + QStringLiteral("ComboSIRA") + QString::number(I)));
  };
  if (!Combo(1))
    return QString();
  QString List;
  for (int I = 1; I <= 5; ++I) {
    TDkLangComboBox *C = Combo(I);
    if (!C || C->ItemIndex() <= 0)
      continue;
    const QString V = C->FieldList().Get(C->ItemIndex());
    if (List.contains(V + QLatin1Char(',')) || List.contains(V + QLatin1Char(' ')))
      continue;
    List += QLatin1Char(' ') + V;
    auto *Check = dynamic_cast<TCheckBox *>(Area->FindComponent(Prefix + QStringLiteral("CheckTERS") + QString::number(I)));
    if (Check && Check->Checked())
      List += QStringLiteral(" DESC");
    List += QLatin1Char(',');
  }
  if (List.endsWith(QLatin1Char(',')))
    List.chop(1);
  if (List.trimmed().isEmpty())
    return QString();
  const QString Result = QStringLiteral("ORDER BY ") + List;
  if (auto *Q = dynamic_cast<TDkAdQuery *>(Ds)) // a TDkTempData too
    Q->SQL()->Add(Result);
  else if (auto *IB = dynamic_cast<TDkIBQuery *>(Ds))
    IB->SQL()->Add(Result);
  return Result;
}

void TDkGenelCmp::FFormSiralamaKaydet(TComponent *Form, const QList<TDkLangComboBox *> &Combos,
                                      const QList<TCheckBox *> &Checks, const QString &Prefix) {
  const QString Key = SortKey(Form, Prefix);
  const QString Path = IniDizini() + QStringLiteral("FilterSort.Ini");
  QByteArray Data = ReadSortFile(Path);
  int Off = FindRecord(Data, Key);
  if (Off < 0) {
    // A new record after the last whole one.
    Off = Data.size() / CRecordSize * CRecordSize;
    Data.truncate(Off);
    Data.append(QByteArray(CRecordSize, '\0'));
  }
  QByteArray Record(CRecordSize, '\0');
  PutShortString(Record, 0, Key, CKeyLength);
  for (int I = 0; I < 5; ++I) {
    TDkLangComboBox *C = Combos.value(I);
    const QString Field = C && C->ItemIndex() >= 0 ? C->FieldList().Get(C->ItemIndex()) : QString();
    PutShortString(Record, CFieldOffset + I * (CFieldLength + 1), Field, CFieldLength);
    TCheckBox *K = Checks.value(I);
    Record[CFlagOffset + I] = char(K && K->Checked() ? 1 : 0);
  }
  Data.replace(Off, CRecordSize, Record);
  QSaveFile F(Path);
  if (!F.open(QIODevice::WriteOnly) || F.write(Data) != Data.size() || !F.commit())
    throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2").arg(Path, F.errorString()));
}

void TDkGenelCmp::FFormSiralamaYukle(TComponent *Form, const QList<TDkLangComboBox *> &Combos,
                                     const QList<TCheckBox *> &Checks, const QString &Prefix) {
  const QByteArray Data = ReadSortFile(IniDizini() + QStringLiteral("FilterSort.Ini"));
  const int Off = FindRecord(Data, SortKey(Form, Prefix));
  for (int I = 0; I < 5; ++I) {
    TDkLangComboBox *C = Combos.value(I);
    TCheckBox *K = Checks.value(I);
    if (Off < 0) {
      if (C)
        C->SetItemIndex(0);
      if (K)
        K->SetChecked(false);
      continue;
    }
    if (C) {
      const QString Field = GetShortString(Data, Off + CFieldOffset + I * (CFieldLength + 1), CFieldLength);
      C->SetItemIndex(C->FieldList().IndexOf(Field));
    }
    if (K)
      K->SetChecked(Data[Off + CFlagOffset + I] != 0);
  }
}
