// Saved progress in a browser: the preference file lives in the page's IndexedDB storage.
#pragma once

namespace eng {

// Makes every save of the preference store (and the analytics file beside it) reach the page's
// IndexedDB storage: each save asks the page to copy its save folder there, and the page does
// so also when the tab is hidden or closed. Does nothing outside a browser.
void OpenBrowserSaves();

}  // namespace eng
