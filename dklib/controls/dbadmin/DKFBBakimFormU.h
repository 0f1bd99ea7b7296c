#pragma once
// TDKFBBakimF: the database maintenance form of TDKFBUtil (TDKFBUtil::DBBackupRestore).
// It lists the database files, every one checked ("Tümünü Seç" and "Tümünü Kaldır" in its
// popup menu), and is captioned with the main window's caption. "Bakım İşlemlerine
// Başla" (at once after showing with AAutoStart) asks its two questions unless
// AAutoStart, then disabled backs up, restores and swaps in every checked file in turn:
// the gauge shows the file at hand, the status line the service's lines and the log its
// steps. A file done is unchecked; a file that failed stays checked, and then the
// warning shows and the log opens. The form closes itself at the end of the run.
#include "dklib/core/dbadmin/DKFBUtilU.h"
#include "platform/ui/Forms.h"

class TButton;
class TDKFormHeader;
class TDKProgress;
class TDkCheckListBox;
class TLabel;
class TMemo;
class TMenuItem;
class TPanel;
class TPopupMenu;

class TDKFBBakimF : public TForm {
  Q_OBJECT
public:
  TDKFBBakimF(TComponent *AOwner, TDKFBUtil *AUtil, const QString &ADatabasePath, const QString &ALogFile,
              const QStringList &AFileList, bool AAutoStart, const TDKFBUtil::TActionEvent &AActionEvent);
  ~TDKFBBakimF() override;
  QString ClassName() const override { return QStringLiteral("TDKFBBakimF"); }

  // Shows the form modally and frees it; the files still checked at the end.
  static QStringList Goster(TDKFBUtil *AUtil, const QString &ADatabasePath, const QString &ALogFile,
                            const QStringList &AFileList, bool AAutoStart,
                            const TDKFBUtil::TActionEvent &AActionEvent);

  TDKFormHeader *DKFormHeader1;
  TDkCheckListBox *CheckListBox1;
  TPopupMenu *PopupMenu1;
  TMenuItem *MnTumunuSec;
  TMenuItem *MnTumunuKaldir;
  TMemo *MemoLog;
  TPanel *PanelDurum;
  TLabel *LblDurum;
  TPanel *PanelAlt;
  TButton *BtnBasla;
  TDKProgress *Gauge1;

  // "Bakım İşlemlerine Başla".
  void Basla();
  // The files checked now.
  QStringList SeciliDosyalar() const;
  bool Calisiyor() const { return FCalisiyor; }

protected:
  void DoShow() override;

private:
  QString T(const QString &AText) const;
  TDKFBUtil *FUtil;
  QString FLogFile;
  bool FAutoStart;
  TDKFBUtil::TActionEvent FActionEvent;
  bool FCalisiyor = false;
  bool FIlkGosterim = true;
};
