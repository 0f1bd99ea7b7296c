#pragma once
// TDkRapor: the report component of the main form, through which forms design, choose,
// preview and print their reports. The component holds no data of its own: it asks its
// owner for data sets, parameter values, the printer and the copy count through its
// events, and it carries the two catalogues the designer offers, the data fields
// (FieldList) and the parameters (ParametreList).
//
// FieldList: one line per field with six parts, each followed by "|": module key, module
// caption, data set key, data set caption, field name, field caption; lines beginning
// with "//" are group titles. ParametreList: one line per parameter, its name, "|" and its
// caption.
#include "platform/rtl/Classes.h"
#include "platform/vcl/Component.h"

#include <QString>
#include <functional>
#include <memory>

class TDataSet;
class TDkGenelCmp;

// The owner gives the data set registered under the key DataStr (or leaves it nullptr).
using TGetDataSetEvent = std::function<void(TObject *Sender, const QString &DataStr, TDataSet *&Gdataset)>;
// The owner gives the value of a named parameter for the report control that asks.
using TGetParamEvent =
    std::function<void(TObject *Sender, TComponent *&Component, const QString &ParamStr, QString &GValue)>;
// The owner may change the printer index the caller preset.
using TGetPrinterIndexEvent = std::function<void(TObject *Sender, int &PrnIndex)>;
// The owner may change the copy count (preset to 1).
using TGetPrinterCopies = std::function<void(TObject *Sender, int &Copies)>;

class TDkRapor : public TComponent {
public:
  explicit TDkRapor(TComponent *AOwner = nullptr);
  ~TDkRapor() override;
  QString ClassName() const override { return QStringLiteral("TDkRapor"); }

  // --- Published.
  // The data-field catalogue; setting it copies the lines.
  TStringList *FieldList() const { return FFieldList.get(); }
  void SetFieldList(const TStrings *AValue);
  // The parameter catalogue; setting it copies the lines.
  TStringList *ParametreList() const { return FParametreList.get(); }
  void SetParametreList(const TStrings *AValue);
  // The display mask given to report controls whose own mask is empty.
  QString Hassasiyet;
  TGetDataSetEvent OnGetDataSet;
  TGetParamEvent OnGetParam;
  TGetPrinterIndexEvent OnGetPrinterIndex;
  TGetPrinterCopies OnGetPrinterCopies;

  // --- Public state.
  // The core component that serves messages, translation, folders and queries (set by
  // the owner after creation; cleared when it goes).
  TComponentRef<TDkGenelCmp> DkGenel{this};

private:
  std::unique_ptr<TStringList> FFieldList;
  std::unique_ptr<TStringList> FParametreList;
};
