#pragma once
// The data grid of the lists, reports and cards: a table view over a data source. This
// holds what the forms and the open-form routine set on a grid (its data source, the End
// key, drawing and editing options, the grid options and the general component).
#include "platform/db/DataSource.h"
#include "platform/ui/Controls.h"

#include <QTableView>

#include <memory>

class TDkGenelCmp;

namespace DKRXDBGrid {
// Options of the grid itself: Export_Graphics offers the chart report in the grid's menu.
enum TDkOption : unsigned { Export_Graphics = 1u << 0 };
} // namespace DKRXDBGrid
using TDkOptions = unsigned;

class TDKRXDBGrid : public QTableView, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString About READ About WRITE SetAbout)
  Q_PROPERTY(bool KeyVK_END READ KeyVK_END WRITE SetKeyVK_END)
  Q_PROPERTY(bool UseXPThemes READ UseXPThemes WRITE SetUseXPThemes)
  Q_PROPERTY(bool BooleanEditor READ BooleanEditor WRITE SetBooleanEditor)
  Q_PROPERTY(bool TitleButtonAllowMove READ TitleButtonAllowMove WRITE SetTitleButtonAllowMove)
  Q_PROPERTY(int Dk_Options READ Dk_OptionsInt WRITE SetDk_OptionsInt)
public:
  explicit TDKRXDBGrid(TComponent *AOwner = nullptr);
  ~TDKRXDBGrid() override;
  QString ClassName() const override { return QStringLiteral("TDKRXDBGrid"); }

  // The component's version text; writing it does nothing.
  QString About() const { return QStringLiteral("s1.09"); }
  void SetAbout(const QString &) {}

  TDataSource *DataSource() const;
  void SetDataSource(TDataSource *AValue);

  // False: Ctrl+End is swallowed by the grid (on large queries it would fetch every row).
  bool KeyVK_END() const { return FKeyVK_END; }
  void SetKeyVK_END(bool AValue) { FKeyVK_END = AValue; }
  // Themed drawing of titles and cells.
  bool UseXPThemes() const { return FUseXPThemes; }
  void SetUseXPThemes(bool AValue) { FUseXPThemes = AValue; }
  // Boolean fields edited with an in-cell check box.
  bool BooleanEditor() const { return FBooleanEditor; }
  void SetBooleanEditor(bool AValue) { FBooleanEditor = AValue; }
  // The title buttons (column headers) may be dragged to move their columns.
  bool TitleButtonAllowMove() const { return FTitleButtonAllowMove; }
  void SetTitleButtonAllowMove(bool AValue);
  TDkOptions Dk_Options() const { return FDk_Options; }
  void SetDk_Options(TDkOptions AValue) { FDk_Options = AValue; }

  // The general component that gives the grid folders, translation and messages.
  TDkGenelCmp *DkGenel1() const { return FDkGenel1; }
  void SetDkGenel1(TDkGenelCmp *AValue);

protected:
  void keyPressEvent(QKeyEvent *AEvent) override;

private:
  int Dk_OptionsInt() const { return static_cast<int>(FDk_Options); }
  void SetDk_OptionsInt(int AValue) { FDk_Options = static_cast<TDkOptions>(AValue); }
  std::unique_ptr<TDataLink> FDataLink;
  bool FKeyVK_END = true;
  bool FUseXPThemes = true;
  bool FBooleanEditor = true;
  bool FTitleButtonAllowMove = false;
  TDkOptions FDk_Options = 0;
  TComponentRef<TDkGenelCmp> FDkGenel1{this};
};
