#include "removal/CleanProtectionData.h"

namespace vantry {

namespace {

constexpr std::array<std::string_view, 84> kSystemOwnerIDs{
    "com.apple.finder", "com.apple.dock", "com.apple.Safari", "com.apple.mail", "com.apple.systempreferences",
    "com.apple.SystemSettings", "com.apple.Spotlight", "com.apple.notificationcenterui",
    "com.apple.loginwindow", "com.apple.Preview", "com.apple.TextEdit", "com.apple.Notes",
    "com.apple.reminders", "com.apple.iCal", "com.apple.AddressBook", "com.apple.Photos", "com.apple.AppStore",
    "com.apple.calculator", "com.apple.Dictionary", "com.apple.ScreenSharing", "com.apple.ActivityMonitor",
    "com.apple.Console", "com.apple.DiskUtility", "com.apple.KeychainAccess", "com.apple.DigitalColorMeter",
    "com.apple.grapher", "com.apple.Terminal", "com.apple.ScriptEditor2", "com.apple.VoiceOverUtility",
    "com.apple.BluetoothFileExchange", "com.apple.print.PrinterProxy", "com.apple.SystemProfiler",
    "com.apple.FontBook", "com.apple.ColorSyncUtility", "com.apple.audio.AudioMIDISetup",
    "com.apple.DirectoryUtility", "com.apple.NetworkUtility", "com.apple.exposelauncher",
    "com.apple.MigrateAssistant", "com.apple.RAIDUtility", "com.apple.BootCampAssistant",
    "com.apple.apps.launcher", "com.apple.backup.launcher", "com.apple.bootcampassistant", "com.apple.Chess",
    "com.apple.clock", "com.apple.FaceTime", "com.apple.findmy", "com.apple.freeform", "com.apple.games",
    "com.apple.GenerativePlaygroundApp", "com.apple.helpviewer", "com.apple.Home", "com.apple.Image_Capture",
    "com.apple.journal", "com.apple.Magnifier", "com.apple.Maps", "com.apple.mobilephone",
    "com.apple.MobileSMS", "com.apple.news", "com.apple.Passwords", "com.apple.PhotoBooth",
    "com.apple.printcenter", "com.apple.QuickTimePlayerX", "com.apple.ScreenContinuity",
    "com.apple.screenshot.launcher", "com.apple.shortcuts", "com.apple.siri.launcher", "com.apple.Stickies",
    "com.apple.stocks", "com.apple.TV", "com.apple.VoiceMemos", "com.apple.weather", "com.apple.SecurityAgent",
    "com.apple.SystemUIServer", "loginwindow", "dock", "systempreferences", "finder", "safari",
    "backgroundtaskmanagementagent", "tcc", "GlobalPreferences", ".GlobalPreferences"};

constexpr std::array<std::string_view, 155> kProtectedOwnerIDs{
    "com.tencent.inputmethod.QQInput", "com.freemacsoft.AppCleaner", "com.omnigroup.omnidisksweeper",
    "com.microsoft.VSCode", "com.microsoft.VSCodeInsiders", "com.apple.dt.Xcode", "com.coteditor.CotEditor",
    "com.macromates.TextMate", "com.panic.Nova", "abnerworks.Typora", "com.uranusjr.macdown", "Cursor",
    "Claude", "ChatGPT", "com.openai.codex", "Codex", "codex-runtimes", "com.ollama.ollama", "Ollama",
    "com.lmstudio.lmstudio", "LM Studio", "co.supertool.chatbox", "page.jan.jan", "com.huggingface.huggingchat",
    "Gemini", "com.perplexity.Perplexity", "com.drawthings.DrawThings", "com.divamgupta.diffusionbee",
    "com.exafunction.windsurf", "com.quora.poe.electron", "com.mongodb.compass", "com.redis.RedisInsight",
    "com.pgadmin.pgadmin4", "com.eggerapps.Sequel-Pro", "com.valentina-db.Valentina-Studio",
    "com.dbvis.DbVisualizer", "com.postmanlabs.mac", "com.konghq.insomnia", "com.luckymarmot.Paw",
    "com.charlesproxy.charles", "com.telerik.Fiddler", "com.usebruno.app", "com.nssurge.surge-mac",
    "com.github.GitHubDesktop", "com.sublimemerge", "com.torusknot.SourceTreeNotMAS", "com.gitfox.GitFox",
    "com.github.Gitify", "com.fork.Fork", "com.axosoft.gitkraken", "com.googlecode.iterm2",
    "net.kovidgoyal.kitty", "io.alacritty", "com.github.wez.wezterm", "com.hyper.Hyper", "com.mizage.divvy",
    "com.fig.Fig", "dev.warp.Warp-Stable", "com.termius-dmg", "com.docker.docker", "dev.orbstack.OrbStack",
    "dev.kdrag0n.MacVirt", "com.getutm.UTM", "com.vmware.fusion", "org.virtualbox.app.VirtualBox",
    "com.orbstack.OrbStack", "eu.exelban.Stats", "com.mediaatelier.MenuMeters", "com.activity-indicator.app",
    "net.cindori.sensei", "com.if.Amphetamine", "com.lwouis.alt-tab-macos", "net.matthewpalmer.Vanilla",
    "com.lightheadsw.Caffeine", "com.contextual.Contexts", "com.amethyst.Amethyst", "com.knollsoft.Rectangle",
    "com.knollsoft.Hookshot", "com.surteesstudios.Bartender", "com.gaosun.eul", "com.pointum.hazeover",
    "com.runningwithcrayons.Alfred", "com.blacktree.Quicksilver", "com.manytricks.Butler",
    "com.happenapps.Quitter", "com.pilotmoon.scroll-reverser", "org.pqrs.Karabiner-Elements",
    "com.apple.Automator", "notion.id", "md.obsidian", "com.logseq.logseq", "com.evernote.Evernote",
    "com.onenote.mac", "net.shinyfrog.bear", "com.goodnotes.GoodNotes", "com.reflect.ReflectApp",
    "com.linearity.curve", "com.canva.CanvaDesktop", "com.maxon.cinema4d", "iZotope", "app.cotypist.Cotypist",
    "com.tencent.xinWeChat", "com.tencent.qq", "com.alibaba.DingTalkMac", "com.alibaba.AliLang.osx",
    "com.alibaba.alilang3.osx.ShipIt", "com.alibaba.AlilangMgr.QueryNetworkInfo", "us.zoom.xos",
    "com.slack.Slack", "com.hnc.Discord", "app.legcord.Legcord", "org.telegram.desktop",
    "ru.keepcoder.Telegram", "net.whatsapp.WhatsApp", "com.skype.skype", "com.cisco.webexmeetings",
    "com.ringcentral.RingCentral", "com.readdle.smartemail-Mac", "com.postbox-inc.postbox",
    "com.tinyspeck.slackmacgap", "com.microsoft.to-do", "com.trello.trello", "com.asana.nativeapp",
    "com.monday.desktop", "com.airtable.airtable", "com.notion.id", "com.linear.linear", "com.noodlesoft.Hazel",
    "com.cyberduck.Cyberduck", "io.filezilla.FileZilla", "com.apple.Xcode.CloudDocuments",
    "com.microsoft.SyncReporter", "com.google.GoogleDrive", "com.amazon.drive", "com.apple.bird",
    "com.xnipapp.xnip", "com.reincubate.camo", "com.tunabellysoftware.ScreenFloat",
    "com.obsidianapp.screenrecorder", "com.kap.Kap", "com.linebreak.CloudApp", "com.droplr.droplr-mac",
    "com.spotify.client", "com.apple.Music", "com.apple.podcasts", "com.apple.BKAgentService",
    "com.apple.iBooksX", "com.apple.iBooks", "com.colliderli.iina", "org.videolan.vlc", "io.mpv",
    "tv.plex.player.desktop", "com.netease.163music", "Firefox", "com.setapp.DesktopClient"};

constexpr std::array<std::string_view, 45> kSystemOwnerPatterns{
    "com.apple.Settings*", "com.apple.controlcenter*", "com.apple.systempreferences*",
    "com.apple.CoreServices*", "com.apple.backgroundtaskmanagement*", "com.apple.loginitems*",
    "com.apple.sharedfilelist*", "com.apple.sfl*", "com.apple.coreservices*", "com.apple.metadata*",
    "com.apple.MobileSoftwareUpdate*", "com.apple.SoftwareUpdate*", "com.apple.installer*",
    "com.apple.frameworks*", "com.apple.security*", "com.apple.keychain*", "com.apple.trustd*",
    "com.apple.securityd*", "com.apple.cloudd*", "com.apple.iCloud*", "com.apple.WiFi*", "com.apple.airport*",
    "com.apple.Bluetooth*", "com.apple.inputmethod.*", "com.apple.inputsource*", "com.apple.TextInput*",
    "com.apple.CharacterPicker*", "com.apple.PressAndHold*", "keychain*", "security*", "bluetooth*", "wifi*",
    "network*", "notification*", "accessibility*", "universalaccess*", "HIToolbox*", "textinput*", "TextInput*",
    "keyboard*", "Keyboard*", "inputsource*", "InputSource*", "keylayout*", "KeyLayout*"};

// The last one covers the update caches of every app that embeds the common
// open-source update framework.
constexpr std::array<std::string_view, 197> kProtectedOwnerPatterns{
    "com.sogou.inputmethod.*", "com.baidu.inputmethod.*", "com.googlecode.rimeime.*", "im.rime.*",
    "*.inputmethod", "*.InputMethod", "*IME", "com.nektony.*", "com.macpaw.*", "com.daisydiskapp.*",
    "com.tunabellysoftware.*", "com.grandperspectiv.*", "com.binaryfruit.*", "com.1password.*",
    "com.agilebits.*", "com.lastpass.*", "com.dashlane.*", "com.bitwarden.*", "com.keepassx.*",
    "org.keepassx.*", "org.keepassxc.*", "com.authy.*", "com.yubico.*", "com.jetbrains.*", "JetBrains*",
    "com.visualstudio.code.*", "com.sublimetext.*", "com.sublimehq.*", "com.todesktop.*",
    "com.anthropic.claude*", "com.openai.chat*", "chat.openai.com.*", "com.sequelpro.*", "com.sequel-ace.*",
    "com.tinyapp.*", "com.dbeaver.*", "com.navicat.*", "com.CharlesProxy.*", "com.proxyman.*", "com.getpaw.*",
    "com.clash.*", "ClashX*", "clash-*", "Clash-*", "*-clash", "*-Clash", "clash.*", "Clash.*", "clash_*",
    "*clash-verge*", "*Clash-Verge*", "clashverge*", "ClashVerge*", "*surge*", "*Surge*", "mihomo*",
    "*openvpn*", "*OpenVPN*", "net.openvpn.*", "*ShadowsocksX-NG*", "com.qiuyuzhou.*", "*v2ray*", "*V2Ray*",
    "*v2box*", "*V2Box*", "*nekoray*", "*sing-box*", "*OneBox*", "*hiddify*", "*Hiddify*", "*loon*", "*Loon*",
    "*quantumult*", "*tailscale*", "io.tailscale.*", "*zerotier*", "com.zerotier.*", "*1dot1dot1dot1*",
    "*cloudflare*warp*", "org.amnezia.*", "*amnezia*", "*Amnezia*", "com.wireguard.*", "*wireguard*",
    "*WireGuard*", "*nordvpn*", "*expressvpn*", "*protonvpn*", "*surfshark*", "*windscribe*", "*mullvad*",
    "*privateinternetaccess*", "*Aerial.saver*", "com.JohnCoates.Aerial*", "*Fliqlo*", "*fliqlo*",
    "com.git-tower.Tower*", "dev.orbstack.*", "com.parallels.desktop.*", "com.vagrant.*",
    "com.bjango.istatmenus*", "com.monitorcontrol.*", "com.bresink.system-toolkit.*", "com.macitbetter.*",
    "com.hegenberg.*", "com.manytricks.*", "com.divisiblebyzero.*", "com.koingdev.*", "com.raycast.*",
    "com.raycast-x.*", "com.stairways.keyboardmaestro.*", "com.bear-writer.*", "com.typora.*",
    "com.ulyssesapp.*", "com.literatureandlatte.*", "com.dayoneapp.*", "com.omnigroup.OmniOutliner*",
    "com.marginnote.MarginNote*", "com.roamresearch.*", "com.inkdrop.*", "com.adobe.*",
    "com.avid.mediacomposer*", "com.bohemiancoding.*", "com.figma.*", "com.framerx.*", "com.zeplin.*",
    "com.invisionapp.*", "com.principle.*", "com.pixelmatorteam.*", "com.affinitydesigner.*",
    "com.affinityphoto.*", "com.affinitypublisher.*", "com.autodesk.*", "com.sketchup.*",
    "com.native-instruments.*", "com.fabfilter.*", "com.paceap.*", "com.izotope.*", "com.lasersoft-imaging.*",
    "com.microsoft.teams*", "com.airmail.*", "com.omnigroup.OmniFocus*", "com.culturedcode.*", "com.todoist.*",
    "com.any.do.*", "com.ticktick.*", "com.clickup.*", "com.panic.transmit*", "com.binarynights.ForkLift*",
    "com.synology.*", "com.dropbox.*", "com.getdropbox.*", "*dropbox*", "ws.agile.*", "com.backblaze.*",
    "*backblaze*", "com.box.desktop*", "*box.desktop*", "com.microsoft.OneDrive*", "*OneDrive*",
    "com.google.keystone*", "*GoogleDrive*", "com.apple.CloudDocs*", "com.displaylink.*",
    "com.fujitsu.pfu.ScanSnap*", "com.citrix.*", "org.xquartz.*", "us.zoom.updater*", "com.DigiDNA.iMazing*",
    "com.shirtpocket.*", "homebrew.mxcl.*", "org.chromium.chromoting*", "com.google.chrome_remote_desktop*",
    "com.teamviewer.*", "com.realvnc.*", "com.logmein.*", "com.anydesk.*", "com.cleanshot.*",
    "net.telestream.screenflow*", "com.techsmith.snagit*", "com.techsmith.camtasia*", "com.getkap.*",
    "com.blackmagic-design.*", "org.mozilla.*", "com.crowdstrike.*", "com.kolide.*", "com.sas.*",
    "com.mathworks.*", "com.ibm.spss.*", "com.wolfram.*", "com.stata.*", "org.rstudio.*",
    "com.tableausoftware.*", "com.paddle.Paddle*", "com.quicken.*", "com.devmate.*",
    "org.sparkle-project.Sparkle*"};

}  // namespace

const CleanProtectionData::NameSet& CleanProtectionData::protectedOwnerIDs() {
    static const NameSet names(kProtectedOwnerIDs.begin(), kProtectedOwnerIDs.end());
    return names;
}

const CleanProtectionData::NameSet& CleanProtectionData::systemOwnerIDs() {
    static const NameSet names(kSystemOwnerIDs.begin(), kSystemOwnerIDs.end());
    return names;
}

const std::array<std::string_view, 45>& CleanProtectionData::systemOwnerPatterns() { return kSystemOwnerPatterns; }

const std::array<std::string_view, 197>& CleanProtectionData::protectedOwnerPatterns() {
    return kProtectedOwnerPatterns;
}

}  // namespace vantry
