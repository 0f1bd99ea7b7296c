#pragma once
// The data access unit as one include: datasets, fields, parameters and data sources.
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/Params.h"
