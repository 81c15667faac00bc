/*
 * Connects the menu table to the window classes, so that choosing a menu item can open its window.
 * For each Window value it installs a small function that calls the static open() of one class;
 * the table itself then needs to know none of these classes. Installing creates no window, since a
 * class's open() runs only when its entry is called. The installation is the last step of
 * registerAllForms().
 */
#include "app/menuentries.h"

#include "accounts/ui/ghszhgl.h"
#include "accounts/ui/pfzw.h"
#include "accounts/ui/wlzwghs.h"
#include "masterdata/ui/ckgl.h"
#include "masterdata/ui/ghsgl.h"
#include "masterdata/ui/khgl.h"
#include "masterdata/ui/user.h"
#include "finance/ui/fyjsr.h"
#include "finance/ui/gdzc.h"
#include "finance/ui/xjyh.h"
#include "inventory/ui/bsby.h"
#include "inventory/ui/cfkb.h"
#include "inventory/ui/kcbj.h"
#include "inventory/ui/kccb.h"
#include "inventory/ui/kccx.h"
#include "inventory/ui/kcdb.h"
#include "inventory/ui/kcpd.h"
#include "inventory/ui/qcjz.h"
#include "masterdata/ui/sjtx.h"
#include "masterdata/ui/spxxgl.h"
#include "masterdata/ui/ywygl.h"
#include "members/ui/hygl.h"
#include "members/ui/hyksz.h"
#include "members/ui/sptj.h"
#include "purchasing/ui/cgjh.h"
#include "purchasing/ui/cgth.h"
#include "purchasing/ui/zdth.h"
#include "sales/ui/qtxs.h"
#include "sales/ui/spxs.h"
#include "sales/ui/xsdjcx.h"
#include "sales/ui/xsth.h"
#include "shell/ui/rjbz.h"
#include "shell/ui/skin.h"
#include "statistics/ui/cwbb.h"
#include "statistics/ui/djcx.h"
#include "statistics/ui/spcgtj.h"
#include "statistics/ui/spxsph.h"
#include "statistics/ui/spxstj.h"
#include "statistics/ui/ywycgtj.h"
#include "statistics/ui/ywyxstj.h"
#include "statistics/ui/yyfx.h"
#include "system/ui/admin.h"
#include "system/ui/mryt.h"
#include "system/ui/xtcs.h"
#include "system/ui/xtwh.h"
#include "system/ui/menutable.h"

namespace {

using MenuTable::Window;

// The menu opens a window through its entry (`static … open(QWidget *parent)`).
template <class T>
MenuTable::Entry entryOf()
{
    // Captures nothing: the class is fixed by the template argument and the parent arrives with
    // the call. The cast drops what open() returns, since an entry has no use for it. A class
    // without a fitting static open() fails to compile here, not when the menu is used.
    return [](QWidget *parent) { (void)T::open(parent); };
}

}

void installMenuEntries()
{
    // Each pair carries its own key, so the order of the lines does not matter to the lookup; they
    // are kept sorted by Window name, which makes a missing or doubled one easy to spot. Only the
    // pair links a menu value to a class, as with CgthZdth and TF_Cgth_Zdth. A new window needs a
    // line here and its header above.
    const std::pair<Window, MenuTable::Entry> entries[] = {
        {Window::Admin, entryOf<TF_Admin>()},
        {Window::Bsby, entryOf<TF_Bsby>()},
        {Window::Cfkb, entryOf<TF_Cfkb>()},
        {Window::Cgjh, entryOf<TF_Cgjh>()},
        {Window::Cgth, entryOf<TF_Cgth>()},
        {Window::CgthZdth, entryOf<TF_Cgth_Zdth>()},
        {Window::Ckgl, entryOf<TF_Ckgl>()},
        {Window::Cwbb, entryOf<TF_Cwbb>()},
        {Window::Djcx, entryOf<TF_Djcx>()},
        {Window::Fyjsr, entryOf<TF_Fyjsr>()},
        {Window::Gdzc, entryOf<TF_Gdzc>()},
        {Window::GhsZhgl, entryOf<TF_GhsZhgl>()},
        {Window::Ghsgl, entryOf<TF_Ghsgl>()},
        {Window::Hygl, entryOf<TF_Hygl>()},
        {Window::Hyksz, entryOf<TF_Hyksz>()},
        {Window::Kcbj, entryOf<TF_Kcbj>()},
        {Window::Kccb, entryOf<TF_Kccb>()},
        {Window::Kccx, entryOf<TF_Kccx>()},
        {Window::Kcdb, entryOf<TF_Kcdb>()},
        {Window::Kcpd, entryOf<TF_Kcpd>()},
        {Window::Khgl, entryOf<TF_Khgl>()},
        {Window::Mryt, entryOf<TF_Mryt>()},
        {Window::Pfzw, entryOf<TF_Pfzw>()},
        {Window::Qcjz, entryOf<TF_Qcjz>()},
        {Window::Qtxs, entryOf<TF_Qtxs>()},
        {Window::Rjbz, entryOf<TF_Rjbz>()},
        {Window::Sjtx, entryOf<TF_Sjtx>()},
        {Window::Skin, entryOf<TF_Skin>()},
        {Window::Spcgtj, entryOf<TF_Spcgtj>()},
        {Window::Sptj, entryOf<TF_Sptj>()},
        {Window::Spxs, entryOf<TF_Spxs>()},
        {Window::Spxsph, entryOf<TF_Spxsph>()},
        {Window::Spxstj, entryOf<TF_Spxstj>()},
        {Window::Spxxgl, entryOf<TF_Spxxgl>()},
        {Window::User, entryOf<TF_User>()},
        {Window::WlzwGhs, entryOf<TF_WlzwGhs>()},
        {Window::Xjyh, entryOf<TF_Xjyh>()},
        {Window::Xsdjcx, entryOf<TF_Xsdjcx>()},
        {Window::Xsth, entryOf<TF_Xsth>()},
        {Window::Xtcs, entryOf<TF_Xtcs>()},
        {Window::Xtwh, entryOf<TF_Xtwh>()},
        {Window::Ywycgtj, entryOf<TF_Ywycgtj>()},
        {Window::Ywygl, entryOf<TF_Ywygl>()},
        {Window::Ywyxstj, entryOf<TF_Ywyxstj>()},
        {Window::Yyfx, entryOf<TF_Yyfx>()},
    };
    // The pairs are read by reference and handed over one at a time; the array itself is gone when
    // the function returns.
    for (const auto &[window, entry] : entries)
        MenuTable::install(window, entry);
}
