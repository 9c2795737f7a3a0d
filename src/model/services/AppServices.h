#pragma once

namespace vantry {

class AIServicing;
class AppShellServicing;
class AppsServicing;
class AskServicing;
class BrowserInventoryServicing;
class CheckupServicing;
class CleanServicing;
class DevicesServicing;
class DiagnoseServicing;
class DialogSettingsServicing;
class DiskServicing;
class DockSettingsServicing;
class DocketServicing;
class EnergyServicing;
class FanServicing;
class FeedbackServicing;
class FinderSettingsServicing;
class KeyboardSettingsServicing;
class LeftoversServicing;
class MaintenanceServicing;
class MemoryServicing;
class NetworkServicing;
class PermissionsServicing;
class ProcessServicing;
class QuickToolsServicing;
class ScreenshotPipelineServicing;
class SystemTweakServicing;
class ToolsServicing;
class TrashServicing;
class UpdateServicing;

// The one value through which views reach the app's services, each behind
// the interface of its feature. The application delegate owns every service
// for the life of the process and fills the container once; copies share
// the same objects. A slot whose service the app does not have is empty,
// and a view treats an empty slot as "does nothing". Main thread only.
struct AppServices {
    MemoryServicing* memory = nullptr;
    ProcessServicing* processes = nullptr;
    DiskServicing* disk = nullptr;
    LeftoversServicing* leftovers = nullptr;  // the disk service looks for them
    TrashServicing* trash = nullptr;          // the disk service empties it
    AppsServicing* apps = nullptr;
    NetworkServicing* network = nullptr;
    AIServicing* ai = nullptr;
    AskServicing* ask = nullptr;
    DevicesServicing* devices = nullptr;
    QuickToolsServicing* quickTools = nullptr;
    MaintenanceServicing* maintenance = nullptr;
    ToolsServicing* tools = nullptr;
    FanServicing* fans = nullptr;
    PermissionsServicing* permissions = nullptr;
    EnergyServicing* energy = nullptr;
    SystemTweakServicing* systemTweaks = nullptr;
    ScreenshotPipelineServicing* screenshots = nullptr;
    FinderSettingsServicing* finderSettings = nullptr;
    DockSettingsServicing* dockSettings = nullptr;
    KeyboardSettingsServicing* keyboardSettings = nullptr;
    DialogSettingsServicing* dialogSettings = nullptr;
    UpdateServicing* updates = nullptr;
    DiagnoseServicing* diagnose = nullptr;
    BrowserInventoryServicing* browsers = nullptr;
    CheckupServicing* checkup = nullptr;
    CleanServicing* clean = nullptr;
    DocketServicing* docket = nullptr;
    FeedbackServicing* feedback = nullptr;
    AppShellServicing* shell = nullptr;  // the delegate itself
};

}  // namespace vantry
