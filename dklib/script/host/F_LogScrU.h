#pragma once
// The log screen: a window in which scripts write typed log lines while they run. The
// lines live in a memory table, numbered from 1, and are lost when the window closes. At
// most one exists at a time; F_LogScrF refers to it while it does.
#include "platform/ui/Forms.h"

class TADMemTable;
class TDataSource;
class TDKRXDBGrid;
class TDBMemo;
class TGroupBox;
class TButton;
class TSplitter;

class TF_LogScrF : public TForm {
public:
  explicit TF_LogScrF(TComponent *AOwner = nullptr);
  ~TF_LogScrF() override;
  QString ClassName() const override { return QStringLiteral("TF_LogScrF"); }

  // Appends one line; the grid follows it only when its cursor was on the last line.
  void AddLogScr(const QString &ALogType, const QString &ALogMsg);

  TADMemTable *Log_M;
  TDataSource *Log_S;
  TDKRXDBGrid *DBGrid1;
  TSplitter *Splitter1;
  TGroupBox *GroupBox1;
  TDBMemo *DBMemo1;
  TButton *BtnTemizle;
};

extern TF_LogScrF *F_LogScrF;

// The scripts' AddLogScr: opens the log screen when there is none, then appends the line.
void AddLogScrLine(const QString &ALogType, const QString &ALogMsg);
