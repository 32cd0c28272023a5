// The loaders and status reads of the zone page's other panels: scenes,
// moods, sensors, AC panel, water heater, curtains, TV, DVD, music and on/off
// devices. Until a panel has its own file these show an empty panel and read
// nothing; each panel's file takes its functions over from here.
#include "zone_control.h"

void TfrmZoneControl::LoadScenePage(int /*roomID*/, int /*page*/) {}
void TfrmZoneControl::LoadMoodPage(int /*roomID*/, int /*page*/) {}

void TfrmZoneControl::LoadWaterHeater(int /*roomID*/) {}
void TfrmZoneControl::LoadACPanel(int /*roomID*/) {}
void TfrmZoneControl::LoadSensorPage(int /*roomID*/, int /*page*/) {}
void TfrmZoneControl::LoadTVButtons(int /*roomID*/) {}
void TfrmZoneControl::LoadDVDButtons(int /*roomID*/) {}
void TfrmZoneControl::LoadCurtainPage(int /*roomID*/, int /*page*/) {}
void TfrmZoneControl::LoadMusicSourcePage(int /*roomID*/, int /*page*/) {}
void TfrmZoneControl::LoadOnOffDevicePage(int /*roomID*/, int /*systemID*/, int /*page*/) {}

void TfrmZoneControl::RefreshSensorStatus(int /*roomID*/) {}
void TfrmZoneControl::ReadACStatus() {}
void TfrmZoneControl::ReadWaterHeaterStatus() {}
void TfrmZoneControl::RefreshCurtainStatus(int /*roomID*/) {}
void TfrmZoneControl::ReadTVPowerStatus() {}
void TfrmZoneControl::ReadDVDPowerStatus() {}
