#pragma once

class TF_WlzwKh;

// "整单退货" of the customer accounts: the current sale copied whole into a
// customer return. Opened from a return window, the lines go under that
// window's own number and the accounts window closes; otherwise a return
// window opens on them and the list is read again after it.
void returnSaleWhole(TF_WlzwKh *window);
