#pragma once
// The band-report engine's classes as scripts see them: the report page (TQuickRep), its
// bands (TQRBand, TQRSubDetail, TQRGroup, TQRChildBand), the composite (TQRCompositeReport)
// and the printable controls (TQRLabel, TQRDBText, TQRMemo, TQRExpr, TQRImage, TQRDBImage,
// TQRShape, TQRSysData, TDkQrBarcodeImage). A script object of these classes is the report's
// model component (dklib/dkrapor/files/DkrpModelU.h): what the script sets is what the
// engine lays out (a label's Caption, Font.Size, a band's Enabled ...).
//
// The model keeps a page's, band's or control's data set as a name; a script reads and
// sets the data set itself through its DataSet property, which is the data set the run
// bound to the component (nil outside a run, or when the run bound none). GetDataSet(key)
// of the report script gives any data set the owner registers under a key.
//
// The report library declares these classes through the engine's import groups when the
// program starts, so that every script engine has them (the report script and the form
// scripts alike).

// Gives the engine the two groups (called once, by the library's start-up registration).
void DkRaporScriptSiniflariKaydet();
