#pragma once
// Small but well-formed files for the download endpoints.

#include <string>

namespace demo {

std::string invoice_pdf(int number);
std::string sales_ledger_xlsx();
std::string peppol_invoice_xml(int number);

}  // namespace demo
