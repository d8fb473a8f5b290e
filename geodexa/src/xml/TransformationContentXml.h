// What a transformation element holds for the two kinds of method that carry more than a few numbers: the grid files
// and fallback of a grid interpolation, and the normalisation and coefficients of a multiple regression or polynomial.
#pragma once

#include <root/HvResult.h>
#include <terravex/dictionary/Records.h>
#include <tinyxml.h>

#include "xml/XmlElements.h"

namespace Geodexa::xml {

// `AdditionalInformation` with the fallback's name, when there is one.
void writeFallbackXml(TiXmlElement& transformation, const GridBlock& grid);

// The last fallback item of the element wins; eNotApplicable for a name that the class refuses or that does not fit.
HvResult readFallbackXml(const XmlElement& information, GridBlock& grid);

// `OperationMethodGroup`, one `OperationMethod` for each file.
void writeGridFilesXml(TiXmlElement& transformation, const GridBlock& grid);

// eNotApplicable for more than 50 files, or a file that a format needs and the element lacks or cannot hold.
HvResult readGridFilesXml(const XmlElement& group, GridBlock& grid);

// The normalisation, then the coefficients of 'A' (longitude), 'B' (latitude) and 'C' (height) that are not 0.
void writeRegressionXml(TiXmlElement& method, const RegressionBlock& regression, GxMethod code);
void readRegressionXml(const ParameterValues& values, RegressionBlock& regression, GxMethod code);

}  // namespace Geodexa::xml
