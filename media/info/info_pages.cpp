/*
 * Maps each page id used by the info pages to the page class registered for it, including the ids
 * the community menu opens through its context. Registration goes through a single function that
 * the program calls with its registry.
 */
#include "info_pages.h"

#include "community_menu.h"
#include "link_pages.h"
#include "notices.h"
#include "photo_show.h"
#include "reminder_editor.h"
#include "reminders.h"
#include "request_pages.h"
#include "weather.h"

#include "core/page/page_ids.h"
#include "core/page/page_registry.h"

// Makes 19 AddPage calls, one id to one class each. Some names differ between id and class:
// kShopping maps to TfrmBuyAndSell, kWeather to TfrmWeatherForecast and kReminderEditor to
// Tfrmsettings_reminder_setup.
void RegisterInfoPages(page::PageRegistry& registry) {
    registry.AddPage<TfrmReminder>(QString::fromLatin1(page::id::kReminders));
    registry.AddPage<Tfrmsettings_reminder_setup>(QString::fromLatin1(page::id::kReminderEditor));
    registry.AddPage<TfrmPhoto>(QString::fromLatin1(page::id::kPhotos));
    registry.AddPage<TfrmNotice>(QString::fromLatin1(page::id::kNotices));
    registry.AddPage<TfrmCommunity>(QString::fromLatin1(page::id::kCommunity));
    registry.AddPage<TfrmHomeStatus>(QString::fromLatin1(page::id::kHomeStatus));
    registry.AddPage<TfrmService>(QString::fromLatin1(page::id::kService));
    registry.AddPage<TfrmReservation>(QString::fromLatin1(page::id::kReservation));
    registry.AddPage<TfrmMaintenance>(QString::fromLatin1(page::id::kMaintenance));
    registry.AddPage<TfrmLessonsSchedules>(QString::fromLatin1(page::id::kLessons));
    registry.AddPage<TfrmBills>(QString::fromLatin1(page::id::kBills));
    registry.AddPage<TfrmNews>(QString::fromLatin1(page::id::kNews));
    registry.AddPage<TfrmBuyAndSell>(QString::fromLatin1(page::id::kShopping));
    registry.AddPage<TfrmLostAndFound>(QString::fromLatin1(page::id::kLostAndFound));
    registry.AddPage<TfrmRentAndLease>(QString::fromLatin1(page::id::kRentAndLease));
    registry.AddPage<TfrmSocialNetworking>(QString::fromLatin1(page::id::kSocialNetworking));
    registry.AddPage<TfrmOnlineTV>(QString::fromLatin1(page::id::kOnlineTV));
    registry.AddPage<TfrmFoodOrder>(QString::fromLatin1(page::id::kFoodOrder));
    registry.AddPage<TfrmWeatherForecast>(QString::fromLatin1(page::id::kWeather));
}
