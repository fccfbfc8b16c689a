#!/usr/bin/env python3
"""Builds the Windows Installer package from release/Orvanel.wxs with wixl.

The same files give the same bytes. The ProductCode is derived from the version: a new one for
each version, the same for every build of it. wixl stamps the summary information with the time
of the build, so it runs on a clock stopped at SOURCE_DATE_EPOCH (faketime), and the files it puts
into the cabinet carry that time too. wixl's own PackageCode is random: the one set afterwards is
derived from what the package is made of. Two things wixl 0.101 cannot write are set in the
database afterwards (msibuild): EventMessageFile as an expandable string, and the executable's
file version; and PICTURE and LAYOUT among the secure properties. Without a home page (--homepage empty or left out) the package has no links in
Add/Remove Programs: a release never ships a placeholder address.

Usage: build_msi.py --version 1.1.0 [--homepage URL] --wxs Orvanel.wxs --output Orvanel.msi FILE...
"""
import argparse
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import uuid


def upgrade_code(wxs_text):
    match = re.search(r'UpgradeCode="\{([0-9A-Fa-f-]{36})\}"', wxs_text)
    if not match:
        sys.exit("build_msi: no UpgradeCode in the WiX source")
    return uuid.UUID(match.group(1))


def braced(code):
    return "{" + str(code).upper() + "}"


def product_code(upgrade, version):
    return uuid.uuid5(upgrade, "ProductCode " + version)


def property_value(msi, name):
    """A row of the package's Property table, or None."""
    table = subprocess.run(["msiinfo", "export", msi, "Property"], check=True,
                           capture_output=True, text=True).stdout
    for row in table.splitlines()[3:]:
        key, _, value = row.rstrip("\r").partition("\t")
        if key == name:
            return value
    return None


def inputs_digest(args, wxs_text):
    """What the package is made of: the WiX source, the defines and every file by name."""
    digest = hashlib.sha256()
    for part in (wxs_text, args.version, args.homepage):
        digest.update(part.encode("utf-8") + b"\0")
    for path in args.files:
        digest.update(os.path.basename(path).encode("utf-8") + b"\0")
        with open(path, "rb") as source:
            digest.update(hashlib.sha256(source.read()).digest())
    return digest.hexdigest()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--version", required=True)
    parser.add_argument("--homepage", default="")
    parser.add_argument("--wxs", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()

    with open(args.wxs, encoding="utf-8") as source:
        wxs_text = source.read()
    upgrade = upgrade_code(wxs_text)
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    frozen = time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(epoch))
    env = dict(os.environ, TZ="UTC")

    def tool(*command):
        # A clock that stands still at the epoch, for every time the tools write.
        subprocess.run(["faketime", "-f", frozen, *command], check=True, env=env)

    output = os.path.abspath(args.output)
    with tempfile.TemporaryDirectory() as staging:
        # wixl takes its sources relative to the WiX file: everything lies in one folder.
        shutil.copyfile(args.wxs, os.path.join(staging, "Orvanel.wxs"))
        for path in args.files:
            staged = os.path.join(staging, os.path.basename(path))
            shutil.copyfile(path, staged)
            os.utime(staged, (epoch, epoch))
        unsigned = os.path.join(staging, "Orvanel.msi")
        tool("wixl", "--arch", "x86",
             "-D", "Version=" + args.version,
             "-D", "ProductCode=" + braced(product_code(upgrade, args.version)),
             # The Property table holds no empty value: a stand-in, deleted below.
             "-D", "HomePage=" + (args.homepage or "none"),
             "-D", "SourceDir=.",
             "-o", unsigned, os.path.join(staging, "Orvanel.wxs"))
        # "#%" makes the value REG_EXPAND_SZ, which the event log reads; wixl escapes it.
        tool("msibuild", unsigned, "-q",
             "UPDATE Registry SET Value='#%[#OrvanelExe]' WHERE Name='EventMessageFile'")
        tool("msibuild", unsigned, "-q",
             "UPDATE File SET Version='" + args.version + ".0' WHERE File='OrvanelExe'")
        # The rollback and commit actions: wixl writes them as deferred ones. 1 is a DLL, 64 its
        # result ignored, 1024 in the script, 2048 without impersonation; 256 a rollback, 512 a
        # commit.
        for action, kind in (("RollbackApplyPicture", 256), ("RollbackRestoreMachine", 256),
                             ("CommitApplyPicture", 512), ("CommitRestoreMachine", 512)):
            tool("msibuild", unsigned, "-q", "UPDATE CustomAction SET Type=" +
                 str(1 + 64 + 1024 + 2048 + kind) + " WHERE Action='" + action + "'")
        # PICTURE and LAYOUT reach the install's elevated part from any user interface, also
        # when a user who is no administrator starts it; wixl writes the property for its own.
        secure = property_value(unsigned, "SecureCustomProperties")
        secure = ";".join(filter(None, [secure, "PICTURE", "LAYOUT"]))
        tool("msibuild", unsigned, "-q", "DELETE FROM Property WHERE Property='SecureCustomProperties'")
        tool("msibuild", unsigned, "-q", "INSERT INTO Property (Property, Value) VALUES "
             "('SecureCustomProperties', '" + secure + "')")
        if not args.homepage:
            # One query each: msibuild's DELETE with OR takes other rows too.
            for link in ("ARPURLINFOABOUT", "ARPHELPLINK"):
                tool("msibuild", unsigned, "-q", "DELETE FROM Property WHERE Property='" + link + "'")
        package_code = uuid.uuid5(upgrade, "PackageCode " + inputs_digest(args, wxs_text))
        tool("msibuild", unsigned, "-s", "Orvanel", "Orvanel", "Intel;1041", braced(package_code))
        shutil.copyfile(unsigned, output)


if __name__ == "__main__":
    main()
