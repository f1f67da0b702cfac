/*
 * Stores a device's inputs by id and routes each value change, character and connection event to
 * the context its handler marks current at the moment of posting. change_value sets the order:
 * store the value, post the change, then let the input post its own follow-up events. Events are
 * dropped silently when there is no handler or no current context.
 */
#include "kq/input_system/BaseInputDevice.h"

#include "kq/input_system/InputContext.h"
#include "kq/input_system/InputEventKind.h"
#include "kq/input_system/InputEventHandler.h"

namespace kq::input_system {

BaseInputDevice::BaseInputDevice(int32_t device_type)
    : m_device_type(device_type)
{
}

BaseInputDevice::~BaseInputDevice() = default;

void BaseInputDevice::post_input_event(int32_t input_id, int32_t kind)
{
    const BaseInput* input = find_input(input_id);
    if (!input || !m_handler) {
        return;
    }
    if (InputContext* context = m_handler->current_context().get()) {
        InputEvent event;
        event.key = InputKey{m_device_type, kind, input_id};
        event.input_id = input_id;
        event.value = input->value();
        context->post_event(event);
    }
}

void BaseInputDevice::post_symbol(uint16_t unit)
{
    if (!m_handler) {
        return;
    }
    if (InputContext* context = m_handler->current_context().get()) {
        context->post_symbol(m_device_type, unit);
    }
}

void BaseInputDevice::enable_changed(bool)
{
}

void BaseInputDevice::update()
{
}

void BaseInputDevice::on_connection_changed(bool)
{
}

void BaseInputDevice::set_enabled(bool enabled)
{
    m_enabled = enabled;
    // Subclasses hear of the new state only after it is stored.
    enable_changed(enabled);
}

BaseInput* BaseInputDevice::find_input(int32_t input_id) const
{
    const auto found = m_inputs.find(input_id);
    return found == m_inputs.end() ? nullptr : found->second.get();
}

void BaseInputDevice::add_input(std::shared_ptr<BaseInput> input)
{
    // The id is read before the move empties the pointer; a later input with the same id replaces
    // the earlier one.
    const int32_t id = input->id();
    m_inputs[id] = std::move(input);
}

void BaseInputDevice::change_value(int32_t input_id, int32_t value)
{
    BaseInput* input = find_input(input_id);
    // Equal values are skipped, so repeating the same reading every frame posts nothing.
    if (!input || input->value() == value) {
        return;
    }
    input->set_value(value);
    post_input_event(input_id, iek_changed);
    input->on_changed(value, *this);
}

void BaseInputDevice::post_connection_event(int32_t kind)
{
    if (!m_handler) {
        return;
    }
    if (InputContext* context = m_handler->current_context().get()) {
        InputEvent event;
        event.key = InputKey{m_device_type, kind, 0};
        context->post_event(event);
    }
}

} // namespace kq::input_system
