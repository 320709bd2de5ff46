# A client of the program's automation objects on the session bus: opens
# two documents, lists them, validates (a Schematron schema fixed on disk
# between two validations too), transforms (XSLT 1 and an XSLT 2
# stylesheet reading lookups beside it), and quits; prints one
# line per step for the test to compare. Arguments: the documents' folder.
import os
import sys
import time

import dbus

NAME = "invalid.tavrix.Tavrix22"
IFACE = "invalid.tavrix.Object"
folder = sys.argv[1]
FIXED_SCHEMATRON = (
    "<schema xmlns='http://purl.oclc.org/dsdl/schematron' queryBinding='xslt2'><pattern><rule context='/*'>"
    "<assert test='true()'>always</assert></rule></pattern></schema>\n"
)
bus = dbus.SessionBus()


def obj(path):
    return dbus.Interface(bus.get_object(NAME, path), IFACE)


def call(path, member, *args):
    method = obj(path).get_dbus_method(member)
    return method(dbus.Array(list(args), signature="v"), timeout=120)


def path(name):
    return os.path.join(folder, name)


call("/Documents", "Open", path("a.xml"))
call("/Documents", "OpenURL", "file://" + path("b.xml"))
print("count", int(call("/Documents", "Count")[0]))
enum = call("/Documents", "_NewEnum")[0]
urls = []
while True:
    got = call(enum, "Next")
    if not got:
        break
    urls.append(os.path.basename(str(call(got[0], "URL")[0])))
print("documents", " ".join(urls))
call("/Application", "Validate", path("a.xml"))
print("valid a.xml")
try:
    call("/Application", "Validate", path("broken.xml"))
    print("broken.xml passed")
except dbus.DBusException as e:
    print("invalid", e.get_dbus_name(), e.get_dbus_message().startswith(path("broken.xml") + ":"))
# A Schematron schema without its end tag, then fixed on disk: the next
# validation reads the fixed schema.
try:
    call("/Application", "Validate", path("s.xml"))
    print("s.xml passed")
except dbus.DBusException as e:
    print("invalid schematron", e.get_dbus_name())
with open(path("s.sch"), "w") as f:
    f.write(FIXED_SCHEMATRON)
call("/Application", "Validate", path("s.xml"))
print("valid s.xml")
# Then made well-formed but invalid against the Schematron grammar (an
# attribute a rule does not have): the schema's check that passed is not
# taken for the changed file.
with open(path("s.sch"), "w") as f:
    f.write(FIXED_SCHEMATRON.replace("<rule ", "<rule unknown-attribute='x' "))
try:
    call("/Application", "Validate", path("s.xml"))
    print("s.xml passed")
except dbus.DBusException as e:
    print("invalid schematron", e.get_dbus_name())
# An index past 32 bits names no document.
print("item", str(call("/Documents", "getItem", dbus.Int64(4294967296))[0]))
call("/Application", "XSLT", path("t.xsl"), path("a.xml"), path("out.txt"))
with open(path("out.txt")) as f:
    print("transformed", f.read())
# A 2.0 stylesheet the user starts runs on the 2.0 processor and reads the
# lookups beside it.
call("/Application", "XSLT", path("lookups/t2.xsl"), path("a.xml"), path("out2.txt"))
with open(path("out2.txt")) as f:
    print("transformed", f.read())
try:
    call("/Documents", "Open", path("missing.xml"))
except dbus.DBusException as e:
    print("missing", e.get_dbus_message())
call("/Application", "Quit")
for _ in range(600):
    if not bus.name_has_owner(NAME):
        break
    time.sleep(0.1)
print("ended", not bus.name_has_owner(NAME))
