#pragma once
// TK_MesajSablonF "Mesaj Şablonları": the SMS message templates, one MESAJ (160 characters)
// per row, kept in "<DataDizini>SmsSablon.ini" (sections "RecNo<n>", key MESAJ, UTF-8):
// loaded when shown, saved when closed. "Aktar" puts the current template into the open
// bulk SMS form's message and closes.
#include "dklib/controls/DkFormBaseU.h"

class TAction;
class TActionList;
class TDataSource;
class TDBGrid;
class TDkDBNavigator;
class TDkMemoryData;

class TK_MesajSablonF : public TDkFormBaseF {
  Q_OBJECT
public:
  explicit TK_MesajSablonF(TComponent *AOwner = nullptr);
  ~TK_MesajSablonF() override;
  QString ClassName() const override { return QStringLiteral("TK_MesajSablonF"); }

  static QString SablonDosyasi();
  void AktarExecute();

  TDkMemoryData *Sablon_T = nullptr;
  TDataSource *Sablon_S = nullptr;
  TDBGrid *DKRXDBGrid1 = nullptr;
  TDkDBNavigator *DkDBNavigator1 = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Aktar = nullptr, *Kapat = nullptr;
};

extern TK_MesajSablonF *K_MesajSablonF;
