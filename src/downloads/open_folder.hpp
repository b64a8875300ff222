#pragma once

namespace varnelo::downloads {

// Opens the user's Downloads folder in the desktop's file manager and returns at once; a
// launch that fails is dropped without a word.
void open_downloads_folder();

}  // namespace varnelo::downloads
