-- Drives a headless Ardour 7 session (ardour7-lua, Dummy backend) for the DAW session test.
-- One step per run, chosen by the first argument; every line the test reads starts with "@".
--
--   create <folder> <name> <rate> <samples>
--       a new session with one stereo track "Signal" and a take of at least <samples> recorded
--       from the Dummy backend; prints "@take <length> <left source> <right source>"
--   insert <folder> <name> <VST3|LV2> <plug-in name> <export.wav> <length> [name=value | name@sample=value ...]
--       inserts the plug-in on the track, sets its parameters by the names the plug-in gives them
--       (normalised 0..1 for a VST3; an LV2's control ports in their own units) or writes a step of
--       automation at a sample, saves, and exports
--   export <folder> <name> <export.wav> <length>
--       reopens the saved session and exports it again
--   preset <folder> <name> <preset label>
--       reopens the saved session and loads one of the plug-in's presets through Ardour
--
-- Whenever the plug-in's controls matter, the script prints what Ardour's generic controls read:
-- "@control <when> <name> <value>" (when: added, set, reopened, preset).
--
-- Exports are the master bus, 32-bit float without dither (the "Vireldo Float" preset from the
-- scratch configuration), samples 0 .. length - 1.

local floatPresetId = "8c3e2a10-7351-4b7e-b1d2-7351e0a7f10a"

-- The engine's period, and the silence Ardour runs through the plug-ins before an export starts
-- (its "export pre-roll"), as the test script gives them: it renders its reference with the same.
local blockSize = tonumber (os.getenv ("VIRELDO_ARDOUR_BLOCK") or "1024")
local exportPrerollSeconds = tonumber (os.getenv ("VIRELDO_ARDOUR_PREROLL_MS") or "500") / 1000

local function startEngine ()
	local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
	backend:set_buffer_size (blockSize)
	return backend
end

local function say (...)
	print ("@" .. table.concat ({ ... }, " "))
end

local function fail (message)
	say ("error", message)
	error (message)
end

-- A take the real-time Dummy backend spoilt (an overrun on a loaded machine splits or shortens the
-- recording): not a failure of what is tested; the script runs the step again.
local function retake (message)
	say ("retake", message)
	error (message)
end

local function openSession (folder, name)
	local backend = startEngine ()
	local session = load_session (folder, name)
	if not session then fail ("cannot open the session " .. folder) end
	-- A stopping transport resets every plug-in (deactivate, activate): each export starts from a
	-- freshly reset plug-in, as an offline render does.
	ARDOUR.config ():set_plugins_stop_with_transport (true)
	ARDOUR.config ():set_export_preroll (exportPrerollSeconds)
	say ("engine", backend:buffer_size (), "samples a period, export pre-roll", ARDOUR.config ():get_export_preroll (), "s")
	return session
end

local function track ()
	local route = Session:route_by_name ("Signal")
	if route:isnil () then fail ("no track Signal") end
	return route:to_track ()
end

local function exportTo (file, length)
	local folder, base = file:match ("^(.*)/([^/]+)%.wav$")
	local export = Session:simple_export ()
	if not export:set_preset (floatPresetId) then fail ("no export preset " .. floatPresetId) end
	export:set_folder (folder)
	export:set_name (base)
	export:set_range (0, length)
	if not export:run_export () then fail ("the export failed") end
	say ("exported", file)
end

-- The plug-in's controls by the names it gives them: each name with its Ardour control and the
-- range of that control (a VST3's parameters, an LV2's input control ports).
local function controlsOf (insert)
	local controls = {}
	local plugin = insert:plugin (0)
	local automatable = insert:to_automatable ()

	for id = 0, plugin:parameter_count () - 1 do
		if plugin:parameter_is_control (id) and plugin:parameter_is_input (id) then
			local control = automatable:automation_control (Evoral.Parameter (ARDOUR.AutomationType.PluginAutomation, 0, id), false)
			local _, refs = plugin:get_parameter_descriptor (id, ARDOUR.ParameterDescriptor ())
			if not control:isnil () then
				controls[plugin:parameter_label (id)] = { control = control, lower = refs[2].lower, upper = refs[2].upper }
			end
		end
	end

	return controls
end

-- A VST3's values are given normalised; an LV2's control ports are given in their own units.
local function controlValue (format, entry, value)
	if format == "LV2" then return value end
	return entry.lower + value * (entry.upper - entry.lower)
end

local function reportControls (when, controls)
	local names = {}
	for name in pairs (controls) do names[#names + 1] = name end
	table.sort (names)
	for _, name in ipairs (names) do
		say ("control", when, name, string.format ("%.9g", controls[name].control:get_value ()))
	end
end

local function insertedPlugin ()
	local processor = track ():to_route ():nth_plugin (0)
	if processor:isnil () then fail ("no plug-in on the track") end
	return processor:to_insert ()
end

local function insertPlugin (format, pluginName, settings)
	local types = { VST3 = ARDOUR.PluginType.VST3, LV2 = ARDOUR.PluginType.LV2 }
	if not types[format] then fail ("unknown plug-in format " .. format) end

	local processor = ARDOUR.LuaAPI.new_plugin (Session, pluginName, types[format], "")
	if processor:isnil () then fail ("Ardour does not know the " .. format .. " plug-in " .. pluginName) end
	local route = track ():to_route ()
	if route:add_processor_by_index (processor, 0, nil, true) ~= 0 then fail ("cannot insert the plug-in") end

	local insert = processor:to_insert ()
	local controls = controlsOf (insert)
	local names = {}
	for name, entry in pairs (controls) do names[#names + 1] = name end
	table.sort (names)
	say ("controls", table.concat (names, ","))
	reportControls ("added", controls)

	for _, setting in ipairs (settings) do
		local name, at, value = setting:match ("^([%w ]+)@(%d+)=([%d.]+)$")
		if not name then
			name, value = setting:match ("^([%w ]+)=([%d.]+)$")
		end
		local entry = name and controls[name]
		if not entry then fail ("no control for " .. setting) end

		local target = controlValue (format, entry, tonumber (value))
		if at then
			-- A step: the old value up to the sample, the new one from the next sample on.
			-- Discrete: Ardour would otherwise draw a line from the first point to the last one
			-- it keeps, a ramp across the whole lane rather than a step.
			local list = entry.control:alist ()
			list:set_interpolation (Evoral.InterpolationStyle.Discrete)
			local now = entry.control:get_value ()
			list:add (Temporal.timepos_t (0), now, false, false)
			list:add (Temporal.timepos_t (tonumber (at)), now, false, false)
			list:add (Temporal.timepos_t (tonumber (at) + 1), target, false, false)
			entry.control:set_automation_state (ARDOUR.AutoState.Play)
			say ("automation", name, at, now, target)
		else
			entry.control:set_value (target, PBD.GroupControlDisposition.NoGroup)
			say ("set", name, target, entry.control:get_value ())
		end
	end
end

-- Returns once the engine has completed at least <cycles> periods from now (bounded in time).
local function waitForEngineCycles (cycles)
	local target = AudioEngine:processed_samples () + cycles * blockSize
	local waited = 0
	while AudioEngine:processed_samples () < target do
		if waited >= 30 then fail ("the engine does not run") end
		sleep (0.01)
		waited = waited + 0.01
	end
end

local function disableRegionFades (route)
	for region in route:to_track ():playlist ():region_list ():iter () do
		local audio = region:to_audioregion ()
		audio:set_fade_in_active (false)
		audio:set_fade_out_active (false)
	end
end

local step = arg[1]

if step == "create" then
	local folder, name, rate, wanted = arg[2], arg[3], tonumber (arg[4]), tonumber (arg[5])
	startEngine ()
	if not create_session (folder, name, rate) then fail ("cannot create the session " .. folder) end

	local tracks = Session:new_audio_track (2, 2, nil, 1, "Signal", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
	local take = tracks:front ()
	take:rec_enable_control ():set_value (1, PBD.GroupControlDisposition.NoGroup)
	Session:maybe_enable_record (false)
	Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)

	-- The Dummy backend runs in real time: wait for the take, with a bound.
	local waited = 0
	while Session:transport_sample () < wanted + rate / 4 and waited < 60 do
		sleep (0.1)
		waited = waited + 0.1
	end
	Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
	sleep (1)
	Session:disable_record (false, false)
	take:rec_enable_control ():set_value (0, PBD.GroupControlDisposition.NoGroup)

	local regions = {}
	for region in take:playlist ():region_list ():iter () do regions[#regions + 1] = region end
	if #regions ~= 1 then retake ("expected one recorded region, got " .. #regions) end
	local region = regions[1]:to_audioregion ()
	local length = region:length ():samples ()
	if region:position ():samples () ~= 0 or length < wanted then
		retake ("the take is at " .. region:position ():samples () .. " and " .. length .. " samples long")
	end

	Session:save_state ("", false, false, false, false, false)
	say ("take", length, region:source (0):to_filesource ():path (), region:source (1):to_filesource ():path ())

elseif step == "insert" then
	local folder, name, format, pluginName, file, length = arg[2], arg[3], arg[4], arg[5], arg[6], tonumber (arg[7])
	local settings = {}
	for i = 8, #arg do settings[#settings + 1] = arg[i] end

	openSession (folder, name)
	disableRegionFades (track ():to_route ())
	insertPlugin (format, pluginName, settings)
	-- The plug-in takes the values with its next runs; the session is saved after them.
	waitForEngineCycles (3)
	reportControls ("set", controlsOf (insertedPlugin ()))
	-- Saved before the export: the export may crash Ardour as it ends (a known Ardour 7.3 fault).
	Session:save_state ("", false, false, false, false, false)
	say ("saved")
	exportTo (file, length)

elseif step == "export" then
	local folder, name, file, length = arg[2], arg[3], arg[4], tonumber (arg[5])
	openSession (folder, name)
	reportControls ("reopened", controlsOf (insertedPlugin ()))
	exportTo (file, length)

elseif step == "preset" then
	local folder, name, label = arg[2], arg[3], arg[4]
	openSession (folder, name)
	local plugin = insertedPlugin ():plugin (0)
	local preset = plugin:preset_by_label (label)
	if not preset or preset.label ~= label then fail ("Ardour lists no preset " .. label) end
	if not plugin:load_preset (preset) then fail ("Ardour cannot load the preset " .. label) end
	waitForEngineCycles (3)
	reportControls ("preset", controlsOf (insertedPlugin ()))

else
	fail ("unknown step " .. tostring (step))
end

say ("done", step)
close_session ()
