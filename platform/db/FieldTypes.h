#pragma once
// Data types of fields and parameters, with the Delphi names the program uses.

enum TFieldType {
  ftUnknown,
  ftString,     // text of a fixed maximum size (VARCHAR/CHAR)
  ftSmallint,   // 16-bit
  ftInteger,    // 32-bit
  ftWord,       // 16-bit unsigned
  ftBoolean,
  ftFloat,      // double
  ftCurrency,   // double shown as money
  ftBCD,        // exact decimal, up to 4 decimals
  ftDate,
  ftTime,
  ftDateTime,
  ftBytes,
  ftVarBytes,
  ftAutoInc,
  ftBlob,       // binary blob
  ftMemo,       // text blob
  ftGraphic,
  ftFmtMemo,
  ftFixedChar,
  ftWideString,
  ftLargeint,   // 64-bit
  ftGuid,
  ftTimeStamp,
  ftFMTBcd,     // exact decimal of any precision
  ftWideMemo,
  ftShortint,
  ftByte,
  ftExtended,
  ftSingle,
  ftLongWord,
};

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue, dsOldValue, dsCurValue, dsOpening };

enum TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };
